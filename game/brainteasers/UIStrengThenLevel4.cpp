/*
 * Plays the fourth level's scene: taps on two relays start timed sprite sequences, and those
 * sequences or the tap itself open further objects. OnCreateUI resolves the scene children, start
 * wires the taps, DoorClick leads through DoorAni into RunAni, and ItemClick plays the headset's
 * part and DoorCloseAni. The flags isDoor, isHeadset and isPass are set before the animations they
 * guard, and the tip methods read the first two to choose between showing a device and calling
 * getTarget. Delayed steps hold a handle to the level and test it before use.
 */
#include "game/brainteasers/UIStrengThenLevel4.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Routines.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/shell/TweenExt.h"

namespace glintora {

namespace {

constexpr float kFrame = 0.5f;
constexpr std::size_t kFirstRun = 4;
constexpr std::size_t kLastRun = 14;
constexpr std::size_t kHeadsetShows = 8;
constexpr std::size_t kWearing = 15;
constexpr float kHeadsetFade = 0.5f;
constexpr float kSecondUnlock = 0.2f;
constexpr float kPinchBack = 1;
constexpr float kHeadsetGone = 1;
constexpr float kMusicFade = 1;
// Shorter than the 1 s music fade, so Pass is called when the fade is about half done.
constexpr float kPassAfter = 0.5f;

}  // namespace

void UIStrengThenLevel4::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    const std::string grid = "Content/mask/BG/trsItemInFindGrid/";
    // Needed only for its position, so the handle stays local and the tips use the copy in
    // doorTargetPos.
    engine::Handle<engine::RectTransform> doorTarget;
    Children()
        .Required(base + "Door", door)
        .Required(base + "Man", man)
        .Required(base + "Granny", granny)
        .Required(base + "Move", move)
        .Required(base + "Headset", headset)
        .Required(base + "Music", music)
        .Required(base + "doorTarget", doorTarget)
        .Required(grid + "ItemInFind2", itemInFind2)
        .Required(grid + "ItemInFind3", itemInFind3)
        .Required(grid + "ItemInFind5", itemInFind5);
    if (doorTarget)
        doorTargetPos = doorTarget->position();
    RequireDrags(2, {"door", "headset"});
}

void UIStrengThenLevel4::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok() || !DragsReady())
        return;
    // Slot 0 has to be the door and slot 1 the headset, the order of the names passed to
    // RequireDrags.
    WireTap(0, &UIStrengThenLevel4::DoorClick);
    WireTap(1, &UIStrengThenLevel4::ItemClick);
}

void UIStrengThenLevel4::DoorClick(engine::Vector3) {
    CancelTips();
    if (isDoor || isPass)
        return;
    ViewReset();
    Pinch(false);
    // Set at the tap, not when the door has opened, so a second tap during the sequence cannot
    // start it again.
    isDoor = true;
    DoorAni();
}

void UIStrengThenLevel4::DoorAni() {
    engine::Handle<UIStrengThenLevel4> self(this);
    engine::Routines::start(*this, engine::Routine()
                                       .wait(kFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->door.get(), 1);
                                       })
                                       .wait(kFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->door.get(), 2);
                                       })
                                       .wait(kFrame)
                                       .call([self] {
                                           if (!self)
                                               return;
                                           self->man->color.a = 0;
                                           self->granny->color.a = 0;
                                           self->move->color.a = 1;
                                           self->RunAni();
                                       }));
}

void UIStrengThenLevel4::RunAni() {
    engine::Handle<UIStrengThenLevel4> self(this);
    engine::Routine run;
    // Each pass adds one wait and one frame. Counted from the start of RunAni, frame 4 shows at
    // 0.5 s, frame 8 at 2.5 s and frame 14 at 5.5 s.
    for (std::size_t frame = kFirstRun; frame <= kLastRun; ++frame)
        run.wait(kFrame).call([self, frame] {
            if (!self)
                return;
            self->ShowFrame(self->move.get(), frame);
            if (frame == kHeadsetShows)
                engine::UITweens::fade(*self->headset, 1, kHeadsetFade);
        });
    run.wait(kFrame)
        .call([self] {
            if (!self)
                return;
            // Reached 7.5 s after the tap on the door: 1.5 s of DoorAni and 6.0 s of the run.
            // isDoor is true by now, so CaneTips goes to getTarget.
            Unlock(self->itemInFind2.get());
            if (self->isTips && self->NextToFind() == 1)
                self->CaneTips();
        })
        .wait(kSecondUnlock)
        .call([self] {
            if (!self)
                return;
            if (self->isTips && self->NextToFind() == 2)
                self->HeadSetTips();
            Unlock(self->itemInFind3.get());
        })
        .wait(kPinchBack)
        .call([self] {
            // Undoes the Pinch(false) of DoorClick, 8.7 s after the tap. A change that ends this
            // routine early has to restore it some other way.
            if (self)
                self->Pinch(true);
        });
    engine::Routines::start(*this, std::move(run));
}

void UIStrengThenLevel4::ItemClick(engine::Vector3) {
    CancelTips();
    if (isHeadset || isPass)
        return;
    // Set before PhoneTips is called, which with the door open would otherwise point at the
    // headset again.
    isHeadset = true;
    ShowFrame(move.get(), kWearing);
    if (isTips && NextToFind() == 4)
        PhoneTips();
    Unlock(itemInFind5.get());
    DoorCloseAni();
    engine::Handle<UIStrengThenLevel4> self(this);
    // The headset image goes 1 s after the tap, and its relay stops taking raycasts in the same
    // step, so that an invisible headset does not catch touches.
    TweenExt::DoDelay(transform(), kHeadsetGone).onComplete([self] {
        if (!self)
            return;
        if (engine::Image* relay = self->RelayImage(1))
            relay->raycastTarget = false;
        self->headset->color.a = 0;
    });
}

void UIStrengThenLevel4::DoorCloseAni() {
    engine::Handle<UIStrengThenLevel4> self(this);
    engine::Routine shut;
    for (std::size_t frame : {2, 1, 0})
        shut.wait(kFrame).call([self, frame] {
            if (self)
                self->ShowFrame(self->door.get(), frame);
        });
    shut.wait(kFrame);
    engine::Routines::start(*this, std::move(shut));
}

// The index counts objects from 0 while the scene names count from 1: index 1 is ItemInFind2,
// index 4 is ItemInFind5.
void UIStrengThenLevel4::HintStep(int index) {
    switch (index) {
        case 1:
            CaneTips();
            break;
        case 2:
            HeadSetTips();
            break;
        case 4:
            PhoneTips();
            break;
        default:
            getTarget();
            break;
    }
}

void UIStrengThenLevel4::CaneTips() {
    if (isDoor)
        getTarget();
    else
        PointAni(doorTargetPos);
}

void UIStrengThenLevel4::HeadSetTips() {
    // Objects 1 and 2 are unlocked by the same run, so both tips depend on the door alone.
    CaneTips();
}

// The hand shows the headset itself: object 2's tap area lies over part of
// it, and a tap there would find (or replay) object 2 instead of reaching
// the headset.
void UIStrengThenLevel4::PhoneTips() {
    if (!isDoor)
        PointAni(doorTargetPos);
    else if (isHeadset)
        getTarget();
    else
        PointAni(headset->transform().position());
}

void UIStrengThenLevel4::AllFound() {
    OnPause();
    // From here on both tap handlers return right after CancelTips.
    isPass = true;
    engine::Handle<UIStrengThenLevel4> self(this);
    engine::UITweens::fade(*music, 1, kMusicFade);
    TweenExt::DoDelay(transform(), kPassAfter).onComplete([self] {
        if (self)
            self->Pass();
    });
}

}  // namespace glintora
