/*
 * Runs a park scene in which three puzzles release the four objects that cannot be found at the
 * start. The cane puzzle frees one object and also drops the apple, the apple puzzle frees two
 * through the dog, and the nozzle frees the last. Each puzzle sets its flag first and then plays
 * out through chained tweens and routines, which can outlive the component, so their callbacks
 * test a handle to it before doing anything. The same flags steer the hints: while one is unset
 * the hint demonstrates the move, afterwards it goes to getTarget.
 */
#include "game/brainteasers/UIStrengThenLevel8.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Routines.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/shell/TweenExt.h"

namespace glintora {

namespace {

// Drop reach in world units, across and then up and down: a cane let go 40 across and 120 above
// the man counts, one 60 across does not. The apple uses its single value both ways. The fade,
// walk, frame and delay values further down are seconds.
constexpr float kCaneX = 50;
constexpr float kCaneY = 150;
constexpr float kAppleDrop = 50;
constexpr float kFade = 1;
constexpr float kWalk = 2;
// The cane's slot among its siblings, restored after a missed drop and again after it has faded
// out. It is a fixed number, so moving the cane in the layout means changing it here too.
constexpr int kCaneSibling = 3;
constexpr float kSwingFrame = 0.2f;
constexpr float kFall = 1;
constexpr float kEatFrame = 0.2f;
constexpr float kDungFade = 0.5f;
constexpr float kGirlFade = 0.2f;
constexpr float kPinchAfterEating = 0.5f;
constexpr float kHappyFrame = 0.5f;
constexpr float kPassAfter = 0.5f;

// Indices of the relays, in the same order as the names passed to RequireDrags. Reordering one
// without the other would wire the wrong object.
enum Relay { kCane = 0, kApple = 1, kDog = 2, kNozzle = 3 };

}  // namespace

// Looks up the scene's children and then records positions. Both early returns matter: after a
// failed lookup the handles read below could be empty.
void UIStrengThenLevel8::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    const std::string grid = "Content/mask/BG/trsItemInFindGrid/";
    engine::Handle<engine::RectTransform> applePlace, shuttlePlace, nozzleTarget;
    Children()
        .Required(base + "Man", man)
        .Required(base + "manLast", manLast)
        .Required(base + "manEnd", manEnd)
        .Required(base + "Cane", cane)
        .Required(base + "Apple", apple)
        .Required(base + "applePos", applePlace)
        .Required(base + "Dog", dog)
        .Required(base + "dogTarget", dogTarget)
        .Required(base + "Badminton", badminton)
        .Required(base + "badmintonLast", badmintonLast)
        .Required(base + "badmintonPos", shuttlePlace)
        .Required(base + "Yboy", Yboy)
        .Required(base + "YboyLast", YboyLast)
        .Required(base + "Ygirl", Ygirl)
        .Required(base + "YgirlLast", YgirlLast)
        .Required(base + "Dung", dung)
        .Required(base + "Girl1", girl1)
        .Required(base + "Girl2", girl2)
        .Required(base + "girlLast2", girlLast2)
        .Required(base + "Nozzle", nozzle)
        .Required(base + "nozzleTarget", nozzleTarget)
        .Required(base + "Granny", granny)
        .Required(base + "grannyLast", grannyLast)
        .Required(grid + "ItemInFind3", itemInFind3)
        .Required(grid + "ItemInFind6", itemInFind6)
        .Required(grid + "ItemInFind7", itemInFind7)
        .Required(grid + "ItemInFind8", itemInFind8);
    if (!Children().Ok())
        return;
    // Taken before anything moves, because the man and the cane are put back here after their
    // scene. applePos is the marker the apple falls to, not the place it starts from.
    initCanePos = cane->position();
    initManPos = man->transform().position();
    applePos = applePlace->position();
    badmintonPos = shuttlePlace->position();
    nozzleTargetPos = nozzleTarget->position();
    RequireDrags(4, {"cane", "apple", "dog", "nozzle"});
}

// Wires input only if the children and the four relays were all found; otherwise the level stays
// without its puzzles. The cane and the apple are dragged, the dog and the nozzle are tapped.
void UIStrengThenLevel8::start() {
    UIStrengThenLevel::start();
    Pinch(true);
    if (!Children().Ok() || !DragsReady())
        return;
    for (int id : {kCane, kApple})
        WireDrag(id, &UIStrengThenLevel8::BenginDrag, &UIStrengThenLevel8::EndDrag);
    WireTap(kDog, &UIStrengThenLevel8::DogClick);
    WireTap(kNozzle, &UIStrengThenLevel8::NozzleClick);
}

// itemInitPos is the place EndDrag returns a missed item to. One field serves both the cane and
// the apple, so it only describes the latest pick-up.
void UIStrengThenLevel8::BenginDrag(int id) {
    PickUpRelay(id, isPass, itemInitPos);
}

// Judges a drop by the relay's own position, not by the position passed in. A miss puts the item
// back; a hit sets the flag and starts the cane or apple scene.
void UIStrengThenLevel8::EndDrag(int id, engine::Vector3) {
    CancelTips();
    engine::RectTransform* t = RelayTransform(id);
    if (isPass || !t)
        return;
    engine::Handle<UIStrengThenLevel8> self(this);
    if (id == kCane) {
        // Compared with where the man stands now, not with initManPos.
        if (!Within(t->position(), man->transform().position(), kCaneX, kCaneY)) {
            t->setPosition(itemInitPos);
            t->gameObject().setSiblingIndex(kCaneSibling);
            return;
        }
        isCane = true;
        ViewReset();
        Pinch(false);
        if (engine::Image* img = RelayImage(kCane)) {
            // Stops a second drag of the fading cane. ShuttleLanded later restores only its alpha,
            // so the cane comes back as scenery.
            img->raycastTarget = false;
            engine::UITweens::fade(*img, 0, kFade).onComplete([self] {
                if (!self)
                    return;
                // The cane is invisible by now, so the jump back to its first place is not seen.
                self->cane->setPosition(self->initCanePos);
                self->cane->gameObject().setSiblingIndex(kCaneSibling);
                // Only x is tweened, up to the x of manLast, so that the swap of pictures that
                // follows happens on the spot.
                engine::Tweens::moveX(self->man->transform(),
                                      self->manLast->transform().position().x, kWalk)
                    .onComplete([self] {
                        if (!self)
                            return;
                        // Both fades last a second. The walking figure goes home once transparent,
                        // ready for ShuttleLanded to show him there, while manLast takes over for
                        // the swing.
                        engine::UITweens::fade(*self->man, 0, kFade).onComplete([self] {
                            if (self)
                                self->man->transform().setPosition(self->initManPos);
                        });
                        engine::UITweens::fade(*self->manLast, 1, kFade).onComplete([self] {
                            if (self)
                                self->ManAni();
                        });
                    });
            });
        }
        return;
    }
    if (id != kApple)
        return;
    if (!Within(t->position(), dogTarget->position(), kAppleDrop, kAppleDrop)) {
        t->setPosition(itemInitPos);
        return;
    }
    isApple = true;
    ViewReset();
    Pinch(false);
    if (engine::Image* img = RelayImage(kApple))
        engine::UITweens::fade(*img, 0, kFade).onComplete([self] {
            if (self)
                self->DogAni();
        });
}

// Swings with frames 1, 0, 1, 0, 1 at 0.2 s apart, waits another 0.2 s and so starts the
// shuttlecock's change 1.2 s in. After that one-second cross-fade, the apple and the shuttlecock
// fall side by side for a second.
void UIStrengThenLevel8::ManAni() {
    engine::Handle<UIStrengThenLevel8> self(this);
    engine::Routine swing;
    for (std::size_t frame : {1, 0, 1, 0, 1})
        swing.wait(kSwingFrame).call([self, frame] {
            if (self)
                self->ShowFrame(self->manLast.get(), frame);
        });
    swing.wait(kSwingFrame).call([self] {
        if (!self)
            return;
        engine::UITweens::fade(*self->badminton, 0, kFade);
        engine::UITweens::fade(*self->badmintonLast, 1, kFade).onComplete([self] {
            if (!self)
                return;
            engine::Tweens::move(*self->apple, self->applePos, kFall).onComplete([self] {
                // Waits for the end of the fall; a drag begun earlier would have the finger and
                // the tween both moving the apple.
                if (self)
                    if (engine::Image* img = self->RelayImage(kApple))
                        img->raycastTarget = true;
            });
            engine::Tweens::move(self->badmintonLast->transform(), self->badmintonPos, kFall)
                .onComplete([self] {
                    if (self)
                        self->ShuttleLanded();
                });
        });
    });
    engine::Routines::start(*this, std::move(swing));
}

// Ends the cane scene: the object becomes findable, the children change pictures and the man
// reappears at his first place.
void UIStrengThenLevel8::ShuttleLanded() {
    if (engine::Image* img = RelayImage(kCane))
        engine::UITweens::fade(*img, 1, kFade);
    SetTouchable(itemInFind3.get(), true);
    // Object indices count from 0 while the grid names count from 1, so index 2 is ItemInFind3.
    // With isCane already set, this call ends in getTarget.
    if (isTips && NextToFind() == 2)
        BadmintonTips();
    if (itemInFind3)
        itemInFind3->setInteractable(true);
    engine::UITweens::fade(*Yboy, 0, kFade);
    engine::UITweens::fade(*YboyLast, 1, kFade);
    engine::UITweens::fade(*Ygirl, 0, kFade);
    engine::UITweens::fade(*YgirlLast, 1, kFade);
    engine::UITweens::fade(*manLast, 0, kFade);
    engine::Handle<UIStrengThenLevel8> self(this);
    // Ends the Pinch(false) from EndDrag, about 8.2 s after the drop: 1 s cane fade, 2 s walk, 1 s
    // swap, 1.2 s swing, 1 s change, 1 s fall and this 1 s fade.
    engine::UITweens::fade(*man, 1, kFade).onComplete([self] {
        if (self)
            self->Pinch(true);
    });
}

// Plays the ten frames 5 to 14 at 0.2 s apart, so the last shows at 2 s. Two objects are released
// on the way, at different moments.
void UIStrengThenLevel8::DogAni() {
    engine::Handle<UIStrengThenLevel8> self(this);
    engine::Routine eat;
    for (std::size_t frame = 5; frame <= 14; ++frame)
        eat.wait(kEatFrame).call([self, frame] {
            if (!self)
                return;
            self->ShowFrame(self->dog.get(), frame);
            // The dung starts with the first eating frame only. It takes 0.5 s to appear, so
            // ItemInFind6 unlocks about 0.7 s in, while the dog is still eating.
            if (frame != 5)
                return;
            engine::UITweens::fade(*self->dung, 1, kDungFade).onComplete([self] {
                if (!self)
                    return;
                engine::UITweens::fade(*self->girl2, 0, kGirlFade);
                engine::UITweens::fade(*self->girlLast2, 1, kGirlFade);
                if (self->isTips && self->NextToFind() == 5)
                    self->DungTips();
                Unlock(self->itemInFind6.get());
            });
        });
    // Follows the last frame by 0.2 s: ItemInFind7 unlocks at 2.2 s, and Pinch(true) comes at 2.7
    // s.
    eat.wait(kEatFrame)
        .call([self] {
            if (!self)
                return;
            if (self->isTips && self->NextToFind() == 6)
                self->KeyTips();
            Unlock(self->itemInFind7.get());
        })
        .wait(kPinchAfterEating)
        .call([self] {
            if (self)
                self->Pinch(true);
        });
    engine::Routines::start(*this, std::move(eat));
}

// Shows frame 3 at 0.5 s, frame 4 at 1 s and frame 2 at 1.5 s. isHappy refuses further taps until
// then, and isApple refuses them once the apple is given, so these frames do not mix with those of
// DogAni.
void UIStrengThenLevel8::DogClick(engine::Vector3) {
    CancelTips();
    if (isApple || isPass || isHappy)
        return;
    isHappy = true;
    if (engine::Image* img = RelayImage(kApple))
        img->raycastTarget = false;
    engine::Handle<UIStrengThenLevel8> self(this);
    engine::Routines::start(*this, engine::Routine()
                                       .wait(kHappyFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->dog.get(), 3);
                                       })
                                       .wait(kHappyFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->dog.get(), 4);
                                       })
                                       .wait(kHappyFrame)
                                       .call([self] {
                                           if (!self)
                                               return;
                                           self->ShowFrame(self->dog.get(), 2);
                                           if (engine::Image* img = self->RelayImage(kApple))
                                               img->raycastTarget = true;
                                           self->isHappy = false;
                                       }));
}

// Releases ItemInFind8 at once, without waiting for the pictures: the nozzle, girl1 and then the
// granny's change follow one another for a second each. isNozzle makes later taps do nothing.
void UIStrengThenLevel8::NozzleClick(engine::Vector3) {
    CancelTips();
    if (isNozzle || isPass)
        return;
    isNozzle = true;
    engine::Handle<UIStrengThenLevel8> self(this);
    engine::UITweens::fade(*nozzle, 1, kFade).onComplete([self] {
        if (!self)
            return;
        engine::UITweens::fade(*self->girl1, 1, kFade).onComplete([self] {
            if (!self)
                return;
            engine::UITweens::fade(*self->granny, 0, kFade);
            engine::UITweens::fade(*self->grannyLast, 1, kFade);
        });
    });
    if (isTips && NextToFind() == 7)
        getTarget();
    Unlock(itemInFind8.get());
}

// Takes the object's index from 0. Those handled by default need no puzzle, so their hint goes
// straight to getTarget.
void UIStrengThenLevel8::HintStep(int index) {
    switch (index) {
        case 2:
            BadmintonTips();
            break;
        case 5:
            DungTips();
            break;
        case 6:
            KeyTips();
            break;
        case 7:
            UmbrellaTips();
            break;
        default:
            getTarget();
            break;
    }
}

void UIStrengThenLevel8::BadmintonTips() {
    if (isCane)
        getTarget();
    else
        MoveAni(cane->position(), man->transform().position());
}

// Starts from the apple's present position, so the hint stays right whether the apple is still up
// in the tree or has already fallen.
void UIStrengThenLevel8::DungTips() {
    if (isApple)
        getTarget();
    else
        MoveAni(apple->position(), dogTarget->position());
}

// Shares the hint for the dung because the same apple drop releases both objects.
void UIStrengThenLevel8::KeyTips() {
    DungTips();
}

void UIStrengThenLevel8::UmbrellaTips() {
    if (isNozzle)
        getTarget();
    else
        PointAni(nozzleTargetPos);
}

// isPass makes later drops and taps return early. Pass is called after 0.5 s, halfway through the
// man's one-second change.
void UIStrengThenLevel8::AllFound() {
    OnPause();
    isPass = true;
    engine::UITweens::fade(*man, 0, kFade);
    engine::UITweens::fade(*manEnd, 1, kFade);
    engine::Handle<UIStrengThenLevel8> self(this);
    TweenExt::DoDelay(transform(), kPassAfter).onComplete([self] {
        if (self)
            self->Pass();
    });
}

}  // namespace glintora
