#pragma once

// Brain-teaser level 2: a bathroom. Three objects: 0 findable from the
// start; 1 (the cleanser) while the wall cabinet stands open, since closing
// it locks the object again; 2 (the toothbrush) once the toothpaste has been
// dragged onto "strTarget1" (within 100 world units on both axes), which
// changes the man (list_Sprite 0). The toothpaste always goes back to where
// its drag began and can be used again. The finale flips the man between
// list_Sprite 2 and 1 every half second and passes the level at 3 s.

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

class UIStrengThenLevel2 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel2)
public:
    engine::Handle<engine::RectTransform> toothpaste;
    engine::Handle<engine::RectTransform> strTarget1;
    engine::Handle<engine::Image> cabinet1;
    engine::Handle<engine::Image> cabinet2;
    engine::Handle<engine::Image> man;
    engine::Handle<engine::Button> itemInFind2;
    engine::Handle<engine::Button> itemInFind3;
    engine::Handle<engine::GameObject> trsFindItemsGrid;
    engine::Handle<engine::GameObject> trsItemInFindGrid;
    bool isCabinetDoor = false;  // the cabinet is open
    bool isCabinetOpen = false;  // a cabinet fade is running
    bool isPaste = false;
    bool isPass = false;
    engine::Vector3 initToothpastePost;
    engine::Vector3 cabinetPos;

    void OnCreateUI() override;
    void AllFound() override;

    void CabinetClick(engine::Vector3 pos);
    void BenginDrag(int id);
    void OnDrag(ItemDrags::PointerEvent event);
    void EndDrag(int id, engine::Vector3 pos);
    void CleanserTips();
    void ToothbrushTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    void ManAni();

    engine::Handle<ItemDrags> cabinetRelay_;
    engine::Handle<ItemDrags> toothpasteRelay_;
};

}  // namespace glintora
