#pragma once

// Brain-teaser level 7: a shop counter. Eight objects: 0, 1, 3 and 5
// findable from the start; 2 once the cherry, the egg and the bread lie on
// the plate spot "strTarget1" (each within 50 world units, in any order;
// the food shows half a second after the third); 4 once the charger has
// been dragged onto the phone (100); 6 once the bag is tapped open; 7 once
// the lamp has flashed and the cat has run off (list_Sprite 1 to 4). The
// cat sulks when tapped (2 s), and the lamp waits meanwhile. The four
// draggable things follow the finger on their own (movable relays) and
// each has a highlight as its first child. The finale shows the people
// (list_Sprite 6, 7, 5, 6, 7). `list_ItemDrag`: cherry, egg, bread,
// charger, bag, cat, lamp.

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

class UIStrengThenLevel7 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel7)
public:
    engine::Handle<engine::RectTransform> strTarget1;
    engine::Vector3 strTarget2;
    engine::Vector3 eggPos, cherryPos, breadPos, chargetPos;
    engine::Handle<engine::RectTransform> phone;
    engine::Handle<engine::Image> phoneCharget;
    engine::Handle<engine::Image> phoneLast;
    engine::Handle<engine::Image> food;
    engine::Handle<engine::Image> bag;
    engine::Handle<engine::Image> bagLast;
    engine::Handle<engine::Image> light;
    engine::Handle<engine::Image> cat;
    engine::Handle<engine::Image> catAngry;
    engine::Handle<engine::Image> catMove;
    engine::Handle<engine::Image> man;
    engine::Handle<engine::Image> customer;
    engine::Handle<engine::Image> peopleLast;
    engine::Handle<engine::Button> itemInFind3;
    engine::Handle<engine::Button> itemInFind5;
    engine::Handle<engine::Button> itemInFind7;
    engine::Handle<engine::Button> itemInFind8;
    bool isCherry = false;
    bool isEgg = false;
    bool isBread = false;
    int dragTimes = 0;  // ingredients on the plate
    bool isCharget = false;
    bool isOpen = false;
    bool isLight = false;
    bool isShow = false;  // the cat is sulking
    bool isPass = false;
    engine::Vector3 itemInitPos;

    void OnCreateUI() override;
    void AllFound() override;

    void BenginDrag(int id);
    void EndDrag(int id, engine::Vector3 pos);
    void BagClick(engine::Vector3 pos);
    void CatClick(engine::Vector3 pos);
    void LightClick(engine::Vector3 pos);
    void FoodTips();
    void PhoneTips();
    void FileTips();
    void PenTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    void CatAni();
    void TargetAfter(float seconds);
    engine::Image* Highlight(int id) const;
};

}  // namespace glintora
