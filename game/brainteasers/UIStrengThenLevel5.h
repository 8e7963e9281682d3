#pragma once

// Brain-teaser level 5: an office. Six objects: 0, 1 and 3 findable from
// the start; 2 once the air conditioner, tapped on, has blown the paper off
// the wall (its frames list_Sprite 1 to 3, a fifth of a second apart); 4
// once the tapped data display has faded in (1 s) and 5 once the boss has
// changed after it (1 s more). Each device takes its first tap only. The
// finale changes the man. `list_ItemDrag` holds the relays of the data
// display and of the air conditioner.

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

class UIStrengThenLevel5 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel5)
public:
    engine::Handle<engine::Image> data;
    engine::Handle<engine::Image> aircondition;
    engine::Handle<engine::Image> boss;
    engine::Handle<engine::Image> bossLast;
    engine::Handle<engine::Image> colleague;
    engine::Handle<engine::Image> colleagueLast;
    engine::Handle<engine::Image> paper;
    engine::Handle<engine::Image> paperLast;
    engine::Handle<engine::Image> man;
    engine::Handle<engine::Image> manLast;
    engine::Handle<engine::Button> itemInFind3;
    engine::Handle<engine::Button> itemInFind5;
    engine::Handle<engine::Button> itemInFind6;
    bool isShow = false;
    bool isBlow = false;
    bool isPass = false;

    void OnCreateUI() override;
    void AllFound() override;

    void DataClick(engine::Vector3 pos);
    void AirconditionClick(engine::Vector3 pos);
    void PictureTips();
    void EndTips();
    void HandTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    void PaperAni();
};

}  // namespace glintora
