#pragma once

// The demo scene's controller (content/Scenes/Demo): buttons that show a
// toast, open a pop-up window, vibrate and open the widgets window, and a
// status line that says what happened.

#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace glintora {

class DemoScene : public engine::Component {
    ENGINE_COMPONENT(DemoScene)
public:
    engine::Handle<engine::Button> btnToast;
    engine::Handle<engine::Button> btnDialog;
    engine::Handle<engine::Button> btnVibrate;
    engine::Handle<engine::Button> btnWidgets;
    engine::Handle<engine::Text> txtStatus;

    void visitFields(engine::FieldVisitor& v) override {
        v.field("btnToast", btnToast);
        v.field("btnDialog", btnDialog);
        v.field("btnVibrate", btnVibrate);
        v.field("btnWidgets", btnWidgets);
        v.field("txtStatus", txtStatus);
    }

    // Opens a window whose close button calls back here to close it; the
    // status line says so (`what` names it there).
    engine::Status OpenClosable(const std::string& name, const std::string& what);

protected:
    void start() override;

private:
    void Status(const std::string& text);
    void OnToast();
    void OnDialog();
    void OnWidgets();
    void OnVibrate();
    int toasts_ = 0;
};

}  // namespace glintora
