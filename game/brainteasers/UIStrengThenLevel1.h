#pragma once

// Brain-teaser level 1: a man gets ready in his bedroom. Three objects:
// 0 findable from the start; 1 once the tapped clock has ticked (1.5 s);
// 2 once the tie has been dragged onto the shirt (within 100 world units on
// both axes), which then shows the tie on it. The finale changes the man
// twice (list_Sprite 5, then 6, a second apart) and passes the level. The
// clock's frames are list_Sprite 1 and 2. The tutorial runs here (the frame
// leads it).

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

class UIStrengThenLevel1 : public UIStrengThenLevel {
    ENGINE_COMPONENT(UIStrengThenLevel1)
public:
    engine::Handle<engine::RectTransform> clock;
    engine::Handle<engine::RectTransform> tie;
    engine::Handle<engine::RectTransform> shirt;
    engine::Handle<engine::Image> shirtLast;
    engine::Handle<engine::Image> man;
    engine::Handle<engine::Button> itemInFind2;
    engine::Handle<engine::Button> itemInFind3;
    bool isClock = false;
    bool isShirt = false;
    bool isPass = false;
    engine::Vector3 tInitPos;

    void OnCreateUI() override;
    void AllFound() override;

    void ClockClick(engine::Vector3 pos);
    void BenginDrag(int id);
    void OnDrag(ItemDrags::PointerEvent event);
    void EndDrag(int id, engine::Vector3 pos);
    void ClockTips();
    void ShirtTips();

protected:
    void start() override;
    void HintStep(int index) override;

private:
    void OnTutorialClock();
    void ClockAni();
    void ManAni();

    engine::Handle<ItemDrags> clockRelay_;
    engine::Handle<ItemDrags> tieRelay_;
    engine::Handle<engine::Image> clockImage_;
    engine::Handle<engine::Image> tieImage_;
    engine::Handle<engine::Image> shirtImage_;
};

}  // namespace glintora
