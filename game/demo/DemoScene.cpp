/*
 * Drives a demo page whose buttons act and then describe the outcome on a status line. start()
 * connects the buttons that are set to their handlers, and both window handlers go through
 * OpenClosable. Its callbacks run after it has returned, so they hold a handle to this component
 * and check it before use.
 */
#include "game/demo/DemoScene.h"

#include "engine/platform/Device.h"
#include "game/core/AudioManager.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace glintora {

void DemoScene::Status(const std::string& text) {
    if (txtStatus)
        txtStatus->text = text;
}

engine::Status DemoScene::OpenClosable(const std::string& name, const std::string& what) {
    UIManager* m = UIManager::Instance();
    if (!m)
        return engine::Error{"no window manager in the scene"};
    engine::Handle<DemoScene> self(this);
    auto opened = m->OpenUI(
        name,
        [self, name, what] {
            // Manager and window are looked up again when the close is requested, since either may
            // be gone by then; the status changes only once DoCloseUI calls back.
            UIManager* mm = UIManager::Instance();
            if (!mm)
                return;
            auto it = mm->uis.find(name);
            if (it != mm->uis.end() && it->second)
                it->second->DoCloseUI([self, what] {
                    if (self)
                        self->Status(what + " closed");
                });
        },
        true);
    Status(opened ? what + " opened" : opened.error().message);
    return opened;
}

void DemoScene::start() {
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->PlayBGM();
    if (btnToast)
        btnToast->onClick.add(this, &DemoScene::OnToast);
    if (btnDialog)
        btnDialog->onClick.add(this, &DemoScene::OnDialog);
    if (btnWidgets)
        btnWidgets->onClick.add(this, &DemoScene::OnWidgets);
    if (btnVibrate)
        btnVibrate->onClick.add(this, &DemoScene::OnVibrate);
}

void DemoScene::OnToast() {
    // Counted before the manager is checked, so a toast that fails to show still uses up its
    // number.
    ++toasts_;
    std::string text = "Toast number " + std::to_string(toasts_) + " 🎉";
    if (UIManager* m = UIManager::Instance()) {
        auto shown = m->ShowTips(text, 1.5f);
        Status(shown ? "Toast shown for 1.5 s" : shown.error().message);
    }
}

void DemoScene::OnDialog() {
    // The result can be dropped because OpenClosable has already put an OpenUI error on the status
    // line.
    static_cast<void>(OpenClosable("UIDemoDialog", "Pop-up"));
}

void DemoScene::OnWidgets() {
    static_cast<void>(OpenClosable("UIDemoWidgets", "Widgets window"));
}

void DemoScene::OnVibrate() {
    engine::Device::vibrate();
    Status("Vibrated (" + std::to_string(engine::Device::vibrationCount()) + ")");
}

}  // namespace glintora
