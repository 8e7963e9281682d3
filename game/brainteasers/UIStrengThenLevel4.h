#pragma once

// Brain-teaser level 4: a man and a granny before a door. Five objects:
// 0 and 3 findable from the start; 1 at the end of the run that opening the
// door starts, 2 a fifth of a second later; 4 once the headset has been
// tapped (it answers from the start, even before it shows). The door takes
// one tap: its frames (list_Sprite 1, 2), then the man and the granny make
// way for the running figure (frames 4 to 14, every half second; the
// headset fades in with frame 8). The tapped headset is worn (frame 15) and
// the door shuts (2, 1, 0). The finale fades the music in. `list_ItemDrag`
// holds the door's relay and the headset's.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"
#include "game/brainteasers/UIStrengThenLevel.h"
#include "game/finditems/ItemDrags.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace glintora {

class UIStrengThenLevel4 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel4)
public:
    engine::Handle<engine::Image> door;
    engine::Handle<engine::Image> man;
    engine::Handle<engine::Image> granny;
    engine::Handle<engine::Image> move;
    engine::Handle<engine::Image> headset;
    engine::Handle<engine::Image> music;
    engine::Vector3 doorTargetPos;
    engine::Handle<engine::Button> itemInFind2;
    engine::Handle<engine::Button> itemInFind3;
    engine::Handle<engine::Button> itemInFind5;
    bool isDoor = false;
    bool isHeadset = false;
    bool isPass = false;

    void OnCreateUI() override;
    void AllFound() override;

    void DoorClick(engine::Vector3 pos);
    void ItemClick(engine::Vector3 pos);
    void CaneTips();
    void HeadSetTips();
    void PhoneTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    void DoorAni();
    void RunAni();
    void DoorCloseAni();
};

}  // namespace glintora
