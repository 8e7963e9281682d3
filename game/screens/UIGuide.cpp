/*
 * Runs a tutorial overlay by rearranging a few shared pieces for each step: the mask and its
 * material, one hand, two caption bubbles and one button. OnCreateUI finds the pieces and has to
 * succeed first, because the steps return early when something they need is missing. Opening the
 * window starts step one, and the other steps are called from outside through IGuideSteps. Steps
 * two, four and five keep their callback in the same stepTwoCallback, which OnStep2 hands back on
 * a click. Delayed work holds a Handle to the window and checks it before use.
 */
#include "game/screens/UIGuide.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resources/Material.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Ease.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/screens/ScreenText.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"

namespace glintora {

namespace {

constexpr std::string_view kOwner = "UIGuide";

// A null part is skipped, so callers can pass handle.get() without checking it first.
template <class T>
void Show(const T* part, bool shown) {
    if (part)
        part->gameObject().setActive(shown);
}

// Stops the HUD and the level together. Each pause needs a matching ResumeLevel, which steps one
// and three make from their delayed callbacks.
void PauseLevel() {
    if (UIManager* m = UIManager::Instance()) {
        m->PauseUIMain();
        m->PauseCurLevel();
    }
}

void ResumeLevel() {
    if (UIManager* m = UIManager::Instance()) {
        m->ResumeUIMain();
        m->ResumeCurLevel();
    }
}

}  // namespace

void UIGuide::visitFields(engine::FieldVisitor& v) {
    UIBase::visitFields(v);
    v.field("imgMask", imgMask);
    v.field("imgBgTips1", imgBgTips1);
    v.field("txtTips1", txtTips1);
    v.field("imgBgTips2", imgBgTips2);
    v.field("txtTips2", txtTips2);
    v.field("trsStep1Pos", trsStep1Pos);
    v.field("trsHand", trsHand);
    v.field("imgHand", imgHand);
    v.field("btnStep2", btnStep2);
}

void UIGuide::OnCreateUI() {
    UIBase::OnCreateUI();
    // Past this return all nine references are set, which is why the code below uses them
    // unchecked.
    if (!Children()
             .Required("imgMask", imgMask)
             .Required("imgBgTips1", imgBgTips1)
             .Required("imgBgTips1/txtTips1", txtTips1)
             .Required("imgBgTips2", imgBgTips2)
             .Required("imgBgTips2/txtTips2", txtTips2)
             .Required("trsStep1Pos", trsStep1Pos)
             .Required("trsHand", trsHand)
             .Required("trsHand/imgHand", imgHand)
             .Required("btnStep2", btnStep2)
             .Ok())
        return;
    // Without the atlas the window still works: SetHand returns early and the hand keeps the
    // picture it has.
    if (auto atlas = engine::Resources::loadAtlas(DataPath::AtlasPath + "Guide"))
        spriteAtlas = atlas.value();
    else
        engine::Log::error("UIGuide: " + atlas.error().message);
    // A missing Guide is only logged here, but steps two to five then do nothing.
    guide = imgMask->gameObject().getComponent<Guide>();
    if (!guide)
        engine::Log::error("UIGuide: imgMask has no Guide");
    if (auto mask = engine::Resources::loadMaterial(DataPath::MaterialsPath + "GuideMask")) {
        // The copy keeps changes of centre and radius off the loaded material. The image and the
        // Guide are given the same instance, so one write serves both.
        material1 = std::make_shared<engine::Material>(*mask.value());
        imgMask->material = material1;
        if (guide)
            guide->UseMaterial(material1);
    } else {
        engine::Log::error("UIGuide: " + mask.error().message);
    }
    for (engine::GameObject* part :
         {&imgMask->gameObject(), &imgBgTips1->gameObject(), &imgBgTips2->gameObject(),
          &trsHand->gameObject(), &btnStep2->gameObject()})
        part->setActive(false);
    btnStep2->onClick.add(this, &UIGuide::OnStep2);
    // Read before Caption can move the bubbles, since it returns to these places at each showing.
    rest1_ = imgBgTips1->transform().anchoredPosition();
    rest2_ = imgBgTips2->transform().anchoredPosition();
}

void UIGuide::OnOpenUI() {
    // This is a setting of the whole input system, not of the window, so OnCloseUI has to turn it
    // back on.
    engine::Input::setMultiTouchEnabled(false);
    GuideStepOne();
}

void UIGuide::OnCloseUI() {
    engine::Input::setMultiTouchEnabled(true);
}

void UIGuide::onDestroy() {
    // These three tweens run on the material and the hand, not on this transform, so each is
    // stopped by its handle. The last kill is for the DoDelay waits, which were started on this
    // transform.
    shrink_.kill();
    pulse_.kill();
    move_.kill();
    engine::Tweens::kill(&transform());
    UIBase::onDestroy();
}

void UIGuide::SetHand(const char* sprite) {
    if (!imgHand || !spriteAtlas)
        return;
    if (auto found = spriteAtlas->getSprite(sprite))
        imgHand->sprite = *found;
    else
        engine::Log::error(std::string("UIGuide: the guide atlas has no sprite ") + sprite);
}

void UIGuide::Caption(engine::Image* bubble, engine::Text* text, double id,
                      const engine::Image* target) {
    if (!bubble)
        return;
    engine::RectTransform& place = bubble->transform();
    // Back to rest first: an earlier step may have left the bubble mirrored, and the overlap below
    // is measured from where it stands now.
    place.setAnchoredPosition(bubble == imgBgTips1.get() ? rest1_ : rest2_);
    if (target) {
        // The caption must not hide what the spotlight shows: mirrored to
        // the other half of the screen when the target is under it.
        const float y =
            place.inverseTransformPoint(Tool::Clear_Pivot_Offset(target->transform())).y;
        // Half of each height plus the gap. A bubble 100 high and a target 60 high give 50 + 20 +
        // 30 = 100, so a target 80 away mirrors the bubble and one 120 away does not. Only the
        // vertical distance counts.
        const float reach = place.size().y / 2 + kCaptionGap + target->transform().size().y / 2;
        if (std::abs(y) < reach) {
            const engine::Vector2 at = place.anchoredPosition();
            place.setAnchoredPosition({at.x, -at.y});
        }
    }
    bubble->gameObject().setActive(true);
    if (text)
        text->text = ScreenText::Get(id, kOwner);
}

engine::TweenHandle UIGuide::ShrinkOnto(engine::Image& target, float radius) {
    // Two shrinks at once would both write the radius. The new one starts from the radius the
    // material holds, so the steps set kStartRadius beforehand: from 2000 to 70 it is at 1035
    // halfway.
    shrink_.kill();
    if (!material1 || !imgMask)
        return {};
    material1->setVector(Guide::kCenter, Guide::CentreIn(target.transform(), imgMask->transform()));
    shrink_ = engine::UITweens::materialFloat(material1, Guide::kRadius, radius, kShrinkTime)
                  .setEase(engine::Ease::Linear);
    return shrink_;
}

void UIGuide::GuideStepOne() {
    if (!trsHand || !trsStep1Pos)
        return;
    SetHand("hand1");
    trsHand->gameObject().setActive(true);
    trsHand->setPosition(trsStep1Pos->position());
    PauseLevel();
    // Queued for the next frame: the level answers by asking the window
    // manager for this window, which knows it only once its opening is over.
    EventManager::MainThreadDispatchEvent(std::string(EventName::GuideBgScale));
    Caption(imgBgTips1.get(), txtTips1.get(), kPinchText);
    engine::Handle<UIGuide> self(this);
    // All four delays start now and end after 1, 2, 3 and 4 s. The hand goes hand2, hand1, hand2,
    // hand1, and the last swap also hides it with its caption and resumes the level.
    for (int swap = 1; swap <= kPinchSwaps; ++swap) {
        TweenExt::DoDelay(transform(), static_cast<float>(swap)).onComplete([self, swap] {
            if (!self)
                return;
            self->SetHand(swap % 2 ? "hand2" : "hand1");
            if (swap < kPinchSwaps)
                return;
            Show(self->trsHand.get(), false);
            Show(self->imgBgTips1.get(), false);
            ResumeLevel();
        });
    }
}

void UIGuide::GuideStepTwo(engine::Image* target, engine::Delegate<void()> callback) {
    if (!guide || !imgMask || !material1 || !target)
        return;
    guide->target = target;
    stepTwoCallback = std::move(callback);
    imgMask->gameObject().setActive(true);
    Caption(imgBgTips2.get(), txtTips2.get(), kFindText, target);
    material1->setFloat(Guide::kRadius, kStartRadius);
    engine::Handle<UIGuide> self(this);
    // The button appears only when the hole has closed in, so a click cannot end the step during
    // the shrink.
    ShrinkOnto(*target, kShowRadius).onComplete([self] {
        if (self)
            Show(self->btnStep2.get(), true);
    });
}

void UIGuide::OnStep2() {
    Show(imgBgTips2.get(), false);
    Show(imgMask.get(), false);
    Show(btnStep2.get(), false);
    if (stepTwoCallback) {
        // The callback may start the next step, which sets a new one.
        auto callback = std::move(stepTwoCallback);
        // Emptied before the call: doing it afterwards would wipe the callback a following step
        // has just stored.
        stepTwoCallback = nullptr;
        callback();
    }
}

void UIGuide::GuideStepThree(engine::Image* target) {
    if (!guide || !imgMask || !material1 || !target)
        return;
    PauseLevel();
    // Shown first: the mask's first showing sets the hole to its start.
    imgMask->gameObject().setActive(true);
    material1->setFloat(Guide::kRadius, kStartRadius);
    guide->target = target;
    guide->UpdateTarget();
    engine::Handle<UIGuide> self(this);
    // The target can be destroyed during the delay, so it is held by a handle too.
    engine::Handle<engine::Image> aim(target);
    TweenExt::DoDelay(transform(), kSettle).onComplete([self, aim] {
        // Comes before the checks, so the level does not stay paused when the target has gone.
        ResumeLevel();
        if (!self || !aim || !self->trsHand)
            return;
        self->trsHand->gameObject().setActive(true);
        self->trsHand->setPosition(aim->transform().position());
        self->HandAni();
        // The hole follows the target's scale: at x scale 0.5 the radius is 40, at 1.5 it is 120.
        self->ShrinkOnto(*aim, kTapUnits * aim->transform().localScale().x);
    });
}

void UIGuide::HandAni() {
    if (!imgHand)
        return;
    // A pulse stopped midway would leave the hand enlarged, so the scale returns to 1 before the
    // next one starts. The loop has no end of its own.
    pulse_.kill();
    imgHand->transform().setLocalScale(engine::Vector3::one());
    pulse_ = engine::Tweens::scale(imgHand->transform(), engine::Vector3{1.2f, 1.2f, 1.2f}, 1)
                 .setLoops(-1, engine::LoopType::Yoyo);
}

void UIGuide::GuideStepFour(engine::Image* target, engine::Delegate<void()> callback) {
    if (!guide || !imgMask || !material1 || !target || !trsHand)
        return;
    guide->target = target;
    // Shares the callback slot and the button with step two, so a callback still waiting there is
    // replaced.
    stepTwoCallback = std::move(callback);
    Caption(imgBgTips1.get(), txtTips1.get(), kClickText, target);
    trsHand->setPosition(target->transform().position());
    imgMask->gameObject().setActive(true);
    material1->setFloat(Guide::kRadius, kStartRadius);
    engine::Handle<UIGuide> self(this);
    ShrinkOnto(*target, kShowRadius).onComplete([self] {
        if (self)
            Show(self->btnStep2.get(), true);
    });
}

void UIGuide::GuideStepFive(engine::Image* target, engine::Vector3 pos1, engine::Vector3 pos2,
                            engine::Delegate<void()> callback) {
    if (!guide)
        return;
    guide->target = target;
    stepTwoCallback = std::move(callback);
    // There is no shrink to wait for here, so the button shows at once.
    Show(btnStep2.get(), true);
    Caption(imgBgTips1.get(), txtTips1.get(), kMoveText);
    MoveAni(pos1, pos2);
}

void UIGuide::MoveAni(engine::Vector3 pos1, engine::Vector3 pos2) {
    // Tested at the start of each pass, as the move restarts itself on completion. After
    // GuideStepEnd the pass under way still finishes, with the hand hidden, and no new one begins.
    if (end || !trsHand || !imgHand)
        return;
    trsHand->gameObject().setActive(true);
    imgHand->color = imgHand->color.withAlpha(1);
    trsHand->setPosition(pos1);
    engine::Handle<UIGuide> self(this);
    move_ = engine::Tweens::move(*trsHand, pos2, 1).onComplete([self, pos1, pos2] {
        if (!self)
            return;
        Show(self->trsHand.get(), false);
        self->MoveAni(pos1, pos2);
    });
}

void UIGuide::GuideStepEnd() {
    end = true;
    Show(trsHand.get(), false);
}

}  // namespace glintora
