#pragma once

// The demo scene's controller (content/Scenes/Demo): three buttons that
// show a toast, open a pop-up window and vibrate, and a status line that
// says what happened.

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
    engine::Handle<engine::Text> txtStatus;

    void visitFields(engine::FieldVisitor& v) override {
        v.field("btnToast", btnToast);
        v.field("btnDialog", btnDialog);
        v.field("btnVibrate", btnVibrate);
        v.field("txtStatus", txtStatus);
    }

protected:
    void start() override;

private:
    void Status(const std::string& text);
    int toasts_ = 0;
};

}  // namespace glintora
