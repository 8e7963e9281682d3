/*
 * Plays level 1, where a tapped clock and a dragged tie each unlock an object and a timed change
 * of the man ends the level. start routes the relays' pointer events to ClockClick and the drag
 * handlers; these set isClock and isShirt, which ClockTips and ShirtTips read to choose between a
 * hand and the overlay. AllFound raises isPass, which shuts the drag handlers. Names run one ahead
 * of indexes: object 1 is itemInFind2, object 2 is itemInFind3.
 */
#include "game/brainteasers/UIStrengThenLevel1.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Routines.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/brainteasers/StrengThenContent.h"

namespace glintora {

namespace {

constexpr float kClockFrame = 0.5f;
constexpr float kDropWindow = 100;
constexpr float kDressFade = 0.5f;
constexpr float kManFrame = 1;

}  // namespace

void UIStrengThenLevel1::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    constexpr std::string_view base = "Content/mask/BG/Base/";
    auto at = [&](std::string_view name) { return std::string(base) + std::string(name); };
    Children()
        .Required(at("Clock"), clock)
        .Required(at("Clock"), clockRelay_)
        .Required(at("Clock"), clockImage_)
        .Required(at("Tie"), tie)
        .Required(at("Tie"), tieRelay_)
        .Required(at("Tie"), tieImage_)
        .Required(at("Shirt"), shirt)
        .Required(at("Shirt"), shirtImage_)
        .Required(at("shirtLast"), shirtLast)
        .Required(at("Man"), man);
    if (strengThenContent)
        strengThenContent->onTutorialClock.add(this, &UIStrengThenLevel1::OnTutorialClock);
}

// The tutorial ticked the clock itself: it takes no more taps, so it counts as tapped.
void UIStrengThenLevel1::OnTutorialClock() {
    isClock = true;
}

void UIStrengThenLevel1::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok())
        return;
    clockRelay_->SetClick({this, &UIStrengThenLevel1::ClockClick});
    tieRelay_->SetData(0, {this, &UIStrengThenLevel1::BenginDrag},
                       {this, &UIStrengThenLevel1::EndDrag});
    tieRelay_->SetDrag({this, &UIStrengThenLevel1::OnDrag});
    // No check follows this lookup, so either handle may stay empty; Unlock accepts null and
    // EndDrag tests itemInFind3.
    Children()
        .Required("Content/mask/BG/trsItemInFindGrid/ItemInFind2", itemInFind2)
        .Required("Content/mask/BG/trsItemInFindGrid/ItemInFind3", itemInFind3);
}

// The picture goes home and pinching stays off until ClockAni ends. isClock turns true at the tap
// and not at the unlocking, so a hint bought while the clock ticks does not point at the clock
// again.
void UIStrengThenLevel1::ClockClick(engine::Vector3) {
    ViewReset();
    Pinch(false);
    CancelTips();
    isClock = true;
    ClockAni();
}

// Switching off the raycast target keeps a second tap from starting a second run. Frame 1 shows at
// 0.5 s and frame 2 at 1 s; at 1.5 s the object unlocks and pinching returns.
void UIStrengThenLevel1::ClockAni() {
    if (clockImage_)
        clockImage_->raycastTarget = false;
    engine::Handle<UIStrengThenLevel1> self(this);
    engine::Routines::start(*this, engine::Routine()
                                       .wait(kClockFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->clockImage_.get(), 1);
                                       })
                                       .wait(kClockFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->clockImage_.get(), 2);
                                       })
                                       .wait(kClockFrame)
                                       .call([self] {
                                           if (!self)
                                               return;
                                           Unlock(self->itemInFind2.get());
                                           // A hint bought before the tap is still owed, since
                                           // CancelTips leaves isTips set. With isClock true,
                                           // ClockTips now goes to the overlay.
                                           if (self->isTips && self->NextToFind() == 1)
                                               self->ClockTips();
                                           self->Pinch(true);
                                       }));
}

void UIStrengThenLevel1::BenginDrag(int) {
    CancelTips();
    if (isPass || !tie)
        return;
    tInitPos = tie->position();
    tie->gameObject().setAsLastSibling();
}

void UIStrengThenLevel1::OnDrag(ItemDrags::PointerEvent event) {
    CancelTips();
    if (isPass || !tie)
        return;
    // The tie follows the pointer in x and y and keeps its own z, as the converted point has only
    // two coordinates.
    const engine::Vector2 world = engine::Input::screenToWorld(event.position);
    tie->setPosition({world.x, world.y, tie->position().z});
}

// The tie's own position decides, not the one passed in. A tie 100 off on x and 40 on y lands; at
// 101 it goes back to tInitPos, where BenginDrag found it.
void UIStrengThenLevel1::EndDrag(int, engine::Vector3) {
    if (isPass || !tie || !shirt)
        return;
    if (!Within(tie->position(), shirt->position(), kDropWindow, kDropWindow)) {
        tie->setPosition(tInitPos);
        return;
    }
    // Set before ShirtTips, which would otherwise start the dragging hand again.
    isShirt = true;
    if (isTips && NextToFind() == 2)
        ShirtTips();
    // Once placed, the tie takes no more touches. Three half-second fades run together: shirt and
    // tie vanish while shirtLast, the shirt with the tie on, appears.
    tieImage_->raycastTarget = false;
    engine::UITweens::fade(*shirtImage_, 0, kDressFade);
    engine::UITweens::fade(*tieImage_, 0, kDressFade);
    engine::UITweens::fade(*shirtLast, 1, kDressFade);
    if (itemInFind3)
        itemInFind3->setInteractable(true);
}

void UIStrengThenLevel1::HintStep(int index) {
    if (index == 1)
        ClockTips();
    else if (index == 2)
        ShirtTips();
    else
        getTarget();
}

void UIStrengThenLevel1::ClockTips() {
    if (isClock)
        getTarget();
    else if (clock)
        PointAni(clock->position());
}

void UIStrengThenLevel1::ShirtTips() {
    if (isShirt)
        getTarget();
    else if (tie && shirt)
        MoveAni(tie->position(), shirt->position());
}

// isPass goes up before the animation, so a tie drag during the finale is ignored. ManAni shows
// frame 5 at 1 s and frame 6 at 2 s, and passes at 3 s.
void UIStrengThenLevel1::AllFound() {
    OnPause();
    isPass = true;
    ManAni();
}

void UIStrengThenLevel1::ManAni() {
    engine::Handle<UIStrengThenLevel1> self(this);
    engine::Routines::start(*this, engine::Routine()
                                       .wait(kManFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->man.get(), 5);
                                       })
                                       .wait(kManFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->man.get(), 6);
                                       })
                                       .wait(kManFrame)
                                       .call([self] {
                                           if (self)
                                               self->Pass();
                                       }));
}

}  // namespace glintora
