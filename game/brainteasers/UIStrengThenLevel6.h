#pragma once

// Brain-teaser level 6: an office with a man and a girl. Six objects: 0
// and 4 findable from the start; 1 once both sticky notes have been peeled
// off (two taps); 2 once the keyboard has slid aside; 3 once the printer
// has printed (list_Sprite 1, 2); 5 once coffee is made, which takes the
// machine's switch and the powder bar dropped into the cup (100 world
// units), in either order: the cup shows powder (4) or water (5) after the
// first and coffee (3) after both. The finale wakes the girl, then the man.
// `list_ItemDrag` holds the relays of the notes, the keyboard, the printer,
// the powder bar (dragged) and the switch.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"
#include "game/brainteasers/UIStrengThenLevel.h"
#include "game/finditems/ItemDrags.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace glintora {

class UIStrengThenLevel6 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel6)
public:
    engine::Handle<engine::Image> note1;
    engine::Handle<engine::Image> note2;
    engine::Handle<engine::RectTransform> keyboard;
    engine::Vector3 keyboardPos;
    engine::Handle<engine::Image> printer;
    engine::Handle<engine::Image> button;
    engine::Handle<engine::Image> buttonLast;
    engine::Handle<engine::Image> cup;
    engine::Handle<engine::RectTransform> bar;
    engine::Handle<engine::Image> girl;
    engine::Handle<engine::Image> girlLast;
    engine::Handle<engine::Image> man;
    engine::Handle<engine::Image> manLast;
    engine::Handle<engine::Button> itemInFind2;
    engine::Handle<engine::Button> itemInFind3;
    engine::Handle<engine::Button> itemInFind4;
    engine::Handle<engine::Button> itemInFind6;
    int clickTimes = 0;
    bool isMove = false;
    bool isPrint = false;
    bool isFill = false;    // the switch has been pressed
    bool isPowder = false;  // the powder is in the cup
    bool isPass = false;
    engine::Vector3 itemInitPos;

    void OnCreateUI() override;
    void AllFound() override;

    void NoteClick(engine::Vector3 pos);
    void KeyBoardClick(engine::Vector3 pos);
    void PrinterClick(engine::Vector3 pos);
    void SwitchClick(engine::Vector3 pos);
    void BenginDrag(int id);
    void OnDrag(int id, ItemDrags::PointerEvent event);
    void EndDrag(int id, engine::Vector3 pos);
    void NoteTips();
    void CardTips();
    void PrinterTips();
    void CoffeeTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    // This level's pointing hand first stops what the hand was doing.
    void Point(engine::Vector3 pos);
    void CoffeeMade();
    engine::Image* barImage() const;
    engine::Image* switchImage() const;
};

}  // namespace glintora
