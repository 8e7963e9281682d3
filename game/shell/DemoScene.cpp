/*
 * Wires up to three buttons when the scene starts, each handler reporting its outcome through
 * Status. Handlers run long after start() has returned, so they hold a handle and test it before
 * using the component. The pop-up path nests: a click opens the window, the callback given to
 * OpenUI closes it, and the close callback writes the final status.
 */
#include "game/shell/DemoScene.h"

#include "engine/platform/Device.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace glintora {

void DemoScene::Status(const std::string& text) {
    if (txtStatus)
        txtStatus->text = text;
}

void DemoScene::start() {
    engine::Handle<DemoScene> self(this);
    if (btnToast)
        btnToast->onClick.addListener([self] {
            if (!self)
                return;
            // Counted before the toast is tried, so the first one reads 1 and a failed one still
            // uses up its number.
            ++self->toasts_;
            std::string text = "Toast number " + std::to_string(self->toasts_) + " 🎉";
            if (UIManager* m = UIManager::Instance()) {
                auto shown = m->ShowTips(text, 1.5f);
                self->Status(shown ? "Toast shown for 1.5 s" : shown.error().message);
            }
        });
    if (btnDialog)
        btnDialog->onClick.addListener([self] {
            UIManager* m = UIManager::Instance();
            if (!self || !m)
                return;
            auto opened = m->OpenUI(
                "UIDemoDialog",
                [self] {
                    UIManager* mm = UIManager::Instance();
                    if (!mm)
                        return;
                    auto it = mm->uis.find("UIDemoDialog");
                    // The window may be unlisted, or its entry empty, by the time this callback
                    // runs.
                    if (it != mm->uis.end() && it->second)
                        it->second->DoCloseUI([self] {
                            if (self)
                                self->Status("Pop-up closed");
                        });
                },
                true);
            self->Status(opened ? "Pop-up opened" : opened.error().message);
        });
    if (btnVibrate)
        btnVibrate->onClick.addListener([self] {
            // Needs nothing from the component, so only the status text depends on the handle.
            engine::Device::vibrate();
            if (self)
                self->Status("Vibrated (" + std::to_string(engine::Device::vibrationCount()) + ")");
        });
}

}  // namespace glintora
