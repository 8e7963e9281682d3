#pragma once

// Brain-teaser level 8: a park. Eight objects: 0, 1, 3 and 4 findable from
// the start; 2 once the cane, dragged onto the old man (50 world units
// across, 150 up and down), has him walk over and knock the shuttlecock out
// of the tree (list_Sprite 0 and 1 are his swing), which also brings the
// apple down; 5 once the apple, dragged to the dog (50), has been eaten and
// left its dung (frames 5 to 14), 6 when the dog has finished; 7 once the
// water nozzle is tapped. Tapping the dog makes it happy for 1.5 s
// (frames 3, 4, 2), keeping the apple from being dragged meanwhile. The
// finale changes the man. `list_ItemDrag`: cane, apple (dragged), dog,
// nozzle (tapped).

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

class UIStrengThenLevel8 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel8)
public:
    engine::Handle<engine::Image> man;
    engine::Handle<engine::Image> manLast;
    engine::Handle<engine::Image> manEnd;
    engine::Handle<engine::RectTransform> cane;
    engine::Handle<engine::RectTransform> apple;
    engine::Handle<engine::Image> dog;
    engine::Handle<engine::RectTransform> dogTarget;
    engine::Handle<engine::Image> badminton;
    engine::Handle<engine::Image> badmintonLast;
    engine::Handle<engine::Image> Yboy;
    engine::Handle<engine::Image> YboyLast;
    engine::Handle<engine::Image> Ygirl;
    engine::Handle<engine::Image> YgirlLast;
    engine::Handle<engine::Image> dung;
    engine::Handle<engine::Image> girl1;
    engine::Handle<engine::Image> girl2;
    engine::Handle<engine::Image> girlLast2;
    engine::Handle<engine::Image> nozzle;
    engine::Handle<engine::Image> granny;
    engine::Handle<engine::Image> grannyLast;
    engine::Handle<engine::Button> itemInFind3;
    engine::Handle<engine::Button> itemInFind6;
    engine::Handle<engine::Button> itemInFind7;
    engine::Handle<engine::Button> itemInFind8;
    engine::Vector3 initCanePos, initManPos, applePos, badmintonPos, nozzleTargetPos;
    bool isCane = false;
    bool isApple = false;
    bool isNozzle = false;
    bool isHappy = false;
    bool isPass = false;
    engine::Vector3 itemInitPos;

    void OnCreateUI() override;
    void AllFound() override;

    void BenginDrag(int id);
    void EndDrag(int id, engine::Vector3 pos);
    void DogClick(engine::Vector3 pos);
    void NozzleClick(engine::Vector3 pos);
    void BadmintonTips();
    void DungTips();
    void KeyTips();
    void UmbrellaTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    void ManAni();
    void ShuttleLanded();
    void DogAni();
};

}  // namespace glintora
