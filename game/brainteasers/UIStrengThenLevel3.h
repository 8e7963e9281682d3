#pragma once

// Brain-teaser level 3: a kitchen. Four objects: 0 findable from the
// start; 1 once the knife has cut the tomato (dropped within 100 world
// units); 2 once the milk has been poured into the glass (150); 3 once the
// bacon from behind the lower fridge door has fried on the pan spot
// "strTarget1" (100). Knife and milk go back upright after every drop; the
// fried bacon stays. The upper fridge door opens and shuts too and hides
// nothing. `list_ItemDrag` holds the relays of the knife, the milk, the
// bacon, the lower door and the upper door; `list_Sprite` 1 and 2 are the
// frying frames, 4 and 5 the pouring frames.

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

class UIStrengThenLevel3 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel3)
public:
    engine::Handle<engine::RectTransform> knife;
    engine::Handle<engine::RectTransform> milk;
    engine::Handle<engine::RectTransform> bacon;
    engine::Handle<engine::Image> tomato;
    engine::Handle<engine::Image> tomatoLast;
    engine::Handle<engine::RectTransform> glass;
    engine::Handle<engine::Image> glassLast;
    engine::Handle<engine::Image> milkPour;
    engine::Handle<engine::RectTransform> strTarget1;
    engine::Handle<engine::Image> fridgeDownDoor;
    engine::Handle<engine::Image> fridgeUpDoor;
    engine::Handle<engine::Image> man;
    engine::Handle<engine::Image> manLast;
    engine::Handle<engine::Button> itemInFind2;
    engine::Handle<engine::Button> itemInFind3;
    engine::Handle<engine::Button> itemInFind4;
    bool isCut = false;
    bool isPour = false;
    bool isDecoct = false;  // the bacon has fried
    bool isDownDoor = false;
    bool isUpDoor = false;
    bool isDownOpen = false;  // the lower door's fade is running
    bool isUpOpen = false;
    bool isPass = false;
    engine::Vector3 itemInitPos;

    void OnCreateUI() override;
    void AllFound() override;

    void BenginDrag(int id);
    void OnDrag(int id, ItemDrags::PointerEvent event);
    void EndDrag(int id, engine::Vector3 pos);
    void FridgeDownDoorClick(engine::Vector3 pos);
    void FridgeUpDoorClick(engine::Vector3 pos);
    void TomatoTips();
    void MilkTips();
    void BaconTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    void MilkAni();
    void BaconAni();
    void Follow(engine::RectTransform& t, ItemDrags::PointerEvent event) const;
    void BackUpright(engine::RectTransform& t) const;

    engine::Handle<engine::Image> milkImage_;
    engine::Handle<engine::Image> baconImage_;
};

}  // namespace glintora
