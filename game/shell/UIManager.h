#pragma once

// The scene controller on the main canvas. This part: the registry of
// windows by name and the operations that create, show, hide, destroy,
// pause and resume them, and the toast. Windows are created on first use
// from "Prefabs/UI/" + name, under this object (the main canvas) or under
// `popUI` (the pop-up canvas, drawn above); the most recently shown window
// of a parent is its last child, drawn on top.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Delegate.h"
#include "engine/core/Result.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "game/core/LevelType.h"

namespace glintora {

class UIBase;
class UITips;

class UIManager : public engine::Component {
    ENGINE_COMPONENT(UIManager)
public:
    // The scene's controller: on first use (or once the known one is gone)
    // the first UIManager in the scene; the objects of any others are
    // destroyed. Null when the scene has none.
    static UIManager* Instance();
    // Forgets the known controller; the next Instance() looks again.
    static void ResetInstance() { _instance.reset(); }

    std::map<std::string, engine::Handle<UIBase>, std::less<>> uis;
    engine::Handle<engine::RectTransform> popUI;
    engine::Handle<UITips> uiTips;

    // The open level (at most one): its number and kind, its star
    // thresholds in found objects, its progress and when it was opened.
    // Level screens write the found and star counts; level control the rest.
    double curLevel = 0;
    float curLvStarOneCount = 1;
    float curLvStarTwoCount = 1;
    float curLvTotalCount = 1;
    float curLvFoundCount = 1;
    int curStarCount = 0;
    LevelType curLevelType = LevelType::Normal;
    std::int64_t levelStartTime = NowSeconds();
    int curLevelFaultsTimes = 0;

    engine::Status OpenUI(std::string_view name, bool isPopUI);
    // Creates the window if needed, hands `callback` to its UICallBack, then
    // shows it in front. A missing resource is the error returned (nothing
    // registered).
    engine::Status OpenUI(std::string_view name, engine::Delegate<void()> callback, bool isPopUI);
    // Hides the window (no animation), or destroys and forgets it.
    void CloseUI(std::string_view name, bool isDestory);
    void DestroyUI(std::string_view uiName);
    void DestroyUI(UIBase* uiBase);
    // Creates if needed, shows in front, returns the window.
    engine::Result<UIBase*> GetUIComponent(std::string_view name, bool isPopUI);
    // The same, as the window's own class: GetUIComponent<UITips>("UITips",
    // false). A window of another class is an error naming both classes
    // (the window is still created and shown, as the untyped form does).
    template <class T>
    engine::Result<T*> GetUIComponent(std::string_view name, bool isPopUI);
    // The registered window of `name` as a T, neither created nor shown;
    // null when none is registered or it is not a T.
    template <class T>
    T* FindUI(std::string_view name);
    void CloseAllUI();
    void CloseAllUIWithOut(UIBase* uiBase);
    bool GetUIIsOpened(std::string_view name) const;
    bool GetUIActive(std::string_view name) const;
    void PauseUIMain();
    void ResumeUIMain();
    // A one-line toast for `staryTime` seconds (then it fades out in 1 s).
    engine::Status ShowTips(const std::string& tips, float staryTime);

    void visitFields(engine::FieldVisitor& v) override { v.field("popUI", popUI); }

protected:
    void onDestroy() override;

private:
    static std::int64_t NowSeconds();

    // The registered window of `name`, or null; an entry whose window has
    // been destroyed by other means is dropped here.
    UIBase* Registered(std::string_view name);
    engine::Result<UIBase*> Create(std::string_view name, bool isPopUI);

    static engine::Error NotA(std::string_view name, const UIBase& ui, std::string_view wanted);

    static inline engine::Handle<UIManager> _instance;
};

template <class T>
engine::Result<T*> UIManager::GetUIComponent(std::string_view name, bool isPopUI) {
    static_assert(std::is_base_of_v<UIBase, T>, "windows derive from UIBase");
    auto ui = GetUIComponent(name, isPopUI);
    if (!ui)
        return ui.error();
    if (T* typed = dynamic_cast<T*>(ui.value()))
        return typed;
    return NotA(name, *ui.value(), engine::typeName<T>());
}

template <class T>
T* UIManager::FindUI(std::string_view name) {
    static_assert(std::is_base_of_v<UIBase, T>, "windows derive from UIBase");
    return dynamic_cast<T*>(Registered(name));
}

}  // namespace glintora
