#pragma once

// The tutorial overlay of the first levels. The level decides when each
// step runs and destroys the window when the tutorial is done:
//   one   the pinch hand: two hand pictures swap four times, a second
//         apart, while the level zooms its picture (GuideBgScale); the
//         level and the HUD take no touches for those 4 s;
//   two   the spotlight shrinks onto what to find, with a caption and a
//         "next" button;
//   three the spotlight on the object to tap, taps pass through the hole,
//         a hand pulses on it;
//   four  the spotlight on a brain-teaser object's tap area, with "next";
//   five  a hand demonstrates a drag from one point to another, again and
//         again until GuideStepEnd.
// Multi-touch is off while the window shows.
//
// References (set on the resource; otherwise found by these paths):
// imgMask "imgMask" (spotlight image with a Guide and an EventPermeate),
// imgBgTips1/txtTips1 "imgBgTips1", "imgBgTips1/txtTips1", imgBgTips2/
// txtTips2 likewise, trsStep1Pos "trsStep1Pos", trsHand "trsHand", imgHand
// "trsHand/imgHand", btnStep2 "btnStep2". Sprites "hand1", "hand2" of the
// atlas Atlas/Guide; material Materials/GuideMask (a private copy).

#include <functional>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/Guide.h"
#include "game/shell/IGuideSteps.h"
#include "game/shell/UIBase.h"
#include "game/shell/UniversalButton.h"

namespace engine {
class Material;
class SpriteAtlas;
}  // namespace engine

namespace glintora {

class UIGuide : public UIBase, public IGuideSteps {
    ENGINE_COMPONENT(UIGuide)
public:
    static constexpr double kPinchText = 36;  // "Two finger scalable picture"
    static constexpr double kFindText = 37;   // "Find this item in the picture"
    static constexpr double kMoveText = 47;   // "Move the tie to the shirt"
    static constexpr double kClickText = 48;  // "Click to find the object"
    static constexpr float kStartRadius = 2000;
    static constexpr float kShowRadius = 70;  // steps two and four
    static constexpr float kTapUnits = 80;    // step three, times the target's x scale
    static constexpr float kShrinkTime = 0.5f;
    static constexpr float kSettle = 0.1f;
    static constexpr int kPinchSwaps = 4;
    static constexpr float kCaptionGap = 20;  // between a caption and its target

    engine::Handle<engine::Image> imgMask;
    engine::Handle<engine::Image> imgBgTips1;
    engine::Handle<engine::Text> txtTips1;
    engine::Handle<engine::Image> imgBgTips2;
    engine::Handle<engine::Text> txtTips2;
    engine::Handle<engine::RectTransform> trsStep1Pos;
    engine::Handle<engine::RectTransform> trsHand;
    engine::Handle<engine::Image> imgHand;
    engine::Handle<UniversalButton> btnStep2;

    bool end = false;
    engine::Handle<Guide> guide;
    std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;
    std::shared_ptr<engine::Material> material1;
    engine::Delegate<void()> stepTwoCallback;

    void GuideStepOne();
    void GuideStepTwo(engine::Image* target, engine::Delegate<void()> callback) override;
    void GuideStepThree(engine::Image* target) override;
    void GuideStepFour(engine::Image* target, engine::Delegate<void()> callback) override;
    void GuideStepFive(engine::Image* target, engine::Vector3 pos1, engine::Vector3 pos2,
                       engine::Delegate<void()> callback) override;
    void GuideStepEnd() override;
    void MoveAni(engine::Vector3 pos1, engine::Vector3 pos2);
    void HandAni();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override;
    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onDestroy() override;

private:
    void OnStep2();
    void SetHand(const char* sprite);
    // Shows `bubble` with text `id`; with a `target`, on the other side of
    // the screen when its resting place would cover the target.
    void Caption(engine::Image* bubble, engine::Text* text, double id,
                 const engine::Image* target = nullptr);
    // The hole onto `target`: from the full screen down to `radius`.
    engine::TweenHandle ShrinkOnto(engine::Image& target, float radius);

    engine::Vector2 rest1_, rest2_;  // the bubbles' places on the resource
    engine::TweenHandle shrink_;
    engine::TweenHandle pulse_;
    engine::TweenHandle move_;
};

}  // namespace glintora
