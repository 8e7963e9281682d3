#pragma once

// The widgets demo window's controller (content/Prefabs/UI/UIDemoWidgets):
// every engine widget and the game's small widgets in one window, each band
// of it wired here to a status line that says what the last interaction did.

#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/demo/DemoPinchPad.h"

namespace glintora {

class DemoWidgets : public engine::Component {
    ENGINE_COMPONENT(DemoWidgets)
public:
    engine::Handle<engine::Text> txtStatus;

    void visitFields(engine::FieldVisitor& v) override { v.field("txtStatus", txtStatus); }

    void Status(const std::string& text);

protected:
    void start() override;

private:
    // Select band (Panel/Rows/WidgetsSelect): two switches in a group, a
    // slider with its value label, a drop-down; found by path in start().
    void StartSelect();
    engine::Handle<engine::Toggle> tglEasy;
    engine::Handle<engine::Toggle> tglHard;
    engine::Handle<engine::Slider> sldVolume;
    engine::Handle<engine::Text> txtVolume;
    engine::Handle<engine::Dropdown> ddFruit;

    // Effects band (Panel/Rows/WidgetsFx).
    void StartFx();
    int fxEvents_ = 0;
    int fxSpot_ = 0;

    // Text input band (Panel/Rows/WidgetsInput): a name field with its
    // count label, and the pinch pad.
    void StartInput();
    void OnInputChanged(const std::string& text);
    void OnInputEnded(const std::string& text);
    engine::Handle<engine::InputField> inputName;
    engine::Handle<engine::Text> txtInputCount;
    engine::Handle<DemoPinchPad> pinchPad;

    // Scroll band: the emoji grid's scroll view and its two labels.
    void StartScroll();
    void OnEmojiScroll(engine::Vector2 position);
    engine::Handle<engine::ScrollRect> scrollEmoji_;
    engine::Handle<engine::Text> scrollPosText_;
    engine::Handle<engine::Text> scrollCellText_;
};

}  // namespace glintora
