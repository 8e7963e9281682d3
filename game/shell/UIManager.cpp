/*
 * Keeps the scene's windows in one registry, `uis`, keyed by name. Opening looks the name up with
 * Registered, builds the window with Create on a miss, then activates it and moves it in front of
 * its siblings. Closing either hides the window and keeps its entry, or destroys both. The
 * registry holds handles, so an entry can outlive its window and lookups test the handle before
 * use. Level screens are registered in the same map by CreateLevel, so CloseAllUI hides them too.
 */
#include "game/shell/UIManager.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/shell/UIBase.h"
#include "game/shell/UICallBack.h"
#include "game/shell/UIName.h"
#include "game/shell/UITips.h"

namespace glintora {

using engine::GameObject;

UIManager* UIManager::Instance() {
    if (_instance)
        return _instance.get();
    engine::Scene* scene = engine::Scene::current();
    if (!scene)
        return nullptr;
    auto all = scene->findObjectsOfType<UIManager>();
    if (all.empty())
        return nullptr;
    _instance = all.front();
    for (std::size_t i = 1; i < all.size(); ++i)
        GameObject::destroy(&all[i]->gameObject());
    return _instance.get();
}

std::int64_t UIManager::NowSeconds() {
    return Tool::GetDateTimeNow();
}

// Extra managers destroyed by Instance() also end here, so the shared handle is cleared only when
// it points at this object. The language event is unhooked so that no later dispatch reaches a
// destroyed manager.
void UIManager::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIManager::ApplyLanguage);
    if (_instance.get() == this)
        _instance.reset();
}

// This may erase from `uis`, so don't call it while iterating the map.
UIBase* UIManager::Registered(std::string_view name) {
    auto it = uis.find(name);
    if (it == uis.end())
        return nullptr;
    if (!it->second) {
        uis.erase(it);
        return nullptr;
    }
    return it->second.get();
}

engine::Result<UIBase*> UIManager::Create(std::string_view name, bool isPopUI) {
    std::string path = DataPath::UIPath + std::string(name);
    auto prefab = engine::Resources::loadPrefab(path);
    if (!prefab)
        return prefab.error();
    // The canvas is chosen only at creation: a window already registered keeps its parent whatever
    // isPopUI says later. Without a pop-up canvas, the main one is used.
    GameObject* parent = isPopUI && popUI ? &popUI->gameObject() : &gameObject();
    GameObject& window = GameObject::instantiate(*prefab.value(), parent);
    window.setName(std::string(name));
    auto* ui = window.getComponent<UIBase>();
    if (!ui) {
        GameObject::destroy(&window);
        return engine::makeError("window resource '" + path + "' has no UIBase component");
    }
    // A window that lacks a child it needs is broken content: refused, so
    // the first test that opens it says which child is missing.
    if (const engine::Status& created = ui->CreateStatus(); !created) {
        GameObject::destroy(&window);
        return created.error();
    }
    // Registered only after both checks, so a refused window leaves no entry and the next open
    // tries again.
    uis[std::string(name)] = ui;
    return ui;
}

engine::Status UIManager::OpenUI(std::string_view name, bool isPopUI) {
    return OpenUI(name, nullptr, isPopUI);
}

engine::Status UIManager::OpenUI(std::string_view name, engine::Delegate<void()> callback,
                                 bool isPopUI) {
    UIBase* ui = Registered(name);
    if (!ui) {
        auto made = Create(name, isPopUI);
        if (!made) {
            engine::Log::error("OpenUI " + std::string(name) + ": " + made.error().message);
            return made.error();
        }
        ui = made.value();
    }
    // Set before the window is activated, so its enable hooks already find the new callback. An
    // empty callback leaves the one from an earlier opening in place.
    if (callback) {
        if (auto* cb = ui->getComponent<UICallBack>())
            cb->callback = std::move(callback);
        else
            engine::Log::error("OpenUI " + std::string(name) +
                               ": a callback for a window without UICallBack");
    }
    ui->gameObject().setActive(true);
    ui->gameObject().setAsLastSibling();
    return engine::Status::success();
}

engine::Result<UIBase*> UIManager::GetUIComponent(std::string_view name, bool isPopUI) {
    UIBase* ui = Registered(name);
    if (!ui) {
        auto made = Create(name, isPopUI);
        if (!made) {
            engine::Log::error("GetUIComponent " + std::string(name) + ": " + made.error().message);
            return made.error();
        }
        ui = made.value();
    }
    ui->gameObject().setActive(true);
    ui->gameObject().setAsLastSibling();
    return ui;
}

engine::Error UIManager::NotA(std::string_view name, const UIBase& ui, std::string_view wanted) {
    return engine::makeError("window " + std::string(name) + " is a " +
                             engine::typeName(typeid(ui)) + ", not a " + std::string(wanted));
}

void UIManager::CloseUI(std::string_view name, bool isDestory) {
    UIBase* ui = Registered(name);
    if (!ui)
        return;
    if (isDestory) {
        GameObject::destroy(&ui->gameObject());
        uis.erase(uis.find(name));
    } else {
        // The entry stays, so the next OpenUI shows this same window again instead of building a
        // new one.
        ui->gameObject().setActive(false);
    }
}

void UIManager::DestroyUI(std::string_view uiName) {
    CloseUI(uiName, true);
}

void UIManager::DestroyUI(UIBase* uiBase) {
    if (!uiBase)
        return;
    const std::string& name = uiBase->gameObject().name();
    // Going through CloseUI removes the registry entry as well; a window not registered under its
    // object's name is destroyed directly.
    if (Registered(name)) {
        CloseUI(name, true);
    } else {
        GameObject::destroy(&uiBase->gameObject());
    }
}

void UIManager::CloseAllUI() {
    CloseAllUIWithOut(nullptr);
}

void UIManager::CloseAllUIWithOut(UIBase* uiBase) {
    // Hiding runs the windows' close hooks, which may touch the registry.
    std::vector<engine::Handle<UIBase>> all;
    for (auto& [name, ui] : uis)
        all.push_back(ui);
    // A hook may destroy a later window in this list; its copied handle then tests false and is
    // skipped. With a null uiBase, no live window is spared.
    for (auto& ui : all)
        if (ui && ui.get() != uiBase)
            ui->gameObject().setActive(false);
}

// Counts a hidden window as opened; GetUIActive also requires it to be visible in the hierarchy.
// Both are const and leave dead entries for Registered to drop.
bool UIManager::GetUIIsOpened(std::string_view name) const {
    auto it = uis.find(name);
    return it != uis.end() && it->second;
}

bool UIManager::GetUIActive(std::string_view name) const {
    auto it = uis.find(name);
    return it != uis.end() && it->second && it->second->gameObject().activeInHierarchy();
}

void UIManager::PauseUIMain() {
    if (UIBase* ui = Registered(UIName::UIMain))
        ui->OnPause();
}

void UIManager::ResumeUIMain() {
    if (UIBase* ui = Registered(UIName::UIMain))
        ui->OnResume();
}

engine::Status UIManager::ShowTips(const std::string& tips, float staryTime) {
    // The toast window is looked up once and then reused through its handle. If it is destroyed,
    // the handle empties and the next call makes it again.
    if (!uiTips) {
        auto made = GetUIComponent<UITips>(UIName::UITips, false);
        if (!made)
            return made.error();
        uiTips = made.value();
    }
    uiTips->gameObject().setActive(true);
    uiTips->gameObject().setAsLastSibling();
    uiTips->SetTips(tips, staryTime);
    return engine::Status::success();
}

}  // namespace glintora
