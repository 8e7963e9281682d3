#pragma once

// Brain-teaser level 9: a picnic. Eight objects: 0, 1, 3 and 4 findable
// from the start; 2 once the batter lies on the plate and the honey has
// been poured on the pancake (each within 100 world units across and 50 up
// and down of "plateTarget"; the honey takes no touches before the batter
// is down); 5 once the watermelon is tapped; 6 once the trash can is
// tapped; 7 once the mat lies on "coverTarget" (100 across, 80 up and
// down) and the woman walks over to it. The batter's child shows its
// pancake (list_Sprite 0, then 1 with honey). `list_ItemDrag`: batter,
// honey, watermelon, trash can, mat, a ball (dragged anywhere, it stays).
// The level's code restores sibling indices the scene is laid out for: the
// mat 0, the honey 11, the batter 16.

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

class UIStrengThenLevel9 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel9)
public:
    engine::Handle<engine::RectTransform> plateTarget;
    engine::Handle<engine::RectTransform> coverTarget;
    engine::Vector3 batterPos, honeyPos, coverPos;
    engine::Vector3 watermelonTargetPos, trashTargetPos, womenPos;
    engine::Handle<engine::RectTransform> women;
    engine::Handle<engine::Image> boy, boyLast, girl, girlLast, trash, trashLast, man, manLast;
    engine::Handle<engine::Button> itemInFind3, itemInFind6, itemInFind7, itemInFind8;
    bool isBetter = false;  // the batter is on the plate
    bool isHoney = false;
    bool isWatermelon = false;
    bool isTarsh = false;  // the trash can has been tapped
    bool isCover = false;
    bool isPass = false;
    engine::Vector3 itemInitPos;

    void OnCreateUI() override;
    void AllFound() override;

    void BenginDrag(int id);
    void EndDrag(int id, engine::Vector3 pos);
    void WatermelonClick(engine::Vector3 pos);
    void TrashClick(engine::Vector3 pos);
    void PancakeTips();
    void AngryTips();
    void CatTips();
    void RoseTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    engine::Image* Pancake() const;
    void CrossFade(engine::Image& from, engine::Image& to) const;
};

}  // namespace glintora
