/*
 * Turns three drags and two door taps into unlocked objects, with a state flag per action. One set
 * of drag handlers serves knife, milk and bacon and branches on the relay id, and a finished
 * item's flag makes both OnDrag and EndDrag pass it over. A successful drop sets its flag at once,
 * but the object becomes clickable only when the fade or frame routine it started has run. At that
 * moment the hint moves on if tips are showing. The callbacks hold a handle to the level and test
 * it before use, since they run later.
 */
#include "game/brainteasers/UIStrengThenLevel3.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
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

constexpr float kDrop = 100;
constexpr float kMilkDrop = 150;
constexpr float kTurn = 0.5f;
constexpr float kKnifeTurn = 225;
constexpr float kMilkTurn = -20;
constexpr float kCutFade = 1;
constexpr float kPourFade = 1;
constexpr float kFrame = 0.5f;
constexpr float kPinchBack = 0.2f;
constexpr float kDoorFade = 0.5f;
constexpr float kFinaleFade = 1;

// The values are relay indices, so they must keep the order of the names given to RequireDrags.
// Knife, milk and bacon must also stay next to each other, because start wires them in one loop.
enum Drag { kKnife = 0, kMilk = 1, kBacon = 2, kDownDoor = 3, kUpDoor = 4 };

}  // namespace

void UIStrengThenLevel3::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    const std::string grid = "Content/mask/BG/trsItemInFindGrid/";
    // Milk and Bacon are bound twice, as a transform for moving and as an image for fading, frames
    // and touch.
    Children()
        .Required(base + "Knife", knife)
        .Required(base + "Milk", milk)
        .Required(base + "Milk", milkImage_)
        .Required(base + "Bacon", bacon)
        .Required(base + "Bacon", baconImage_)
        .Required(base + "Tomato", tomato)
        .Required(base + "tomatoLast", tomatoLast)
        .Required(base + "Glass", glass)
        .Required(base + "glassLast", glassLast)
        .Required(base + "milkPour", milkPour)
        .Required(base + "strTarget1", strTarget1)
        .Required(base + "fridgeDownDoor", fridgeDownDoor)
        .Required(base + "fridgeUpDoor", fridgeUpDoor)
        .Required(base + "Man", man)
        .Required(base + "manLast", manLast)
        .Required(grid + "ItemInFind2", itemInFind2)
        .Required(grid + "ItemInFind3", itemInFind3)
        .Required(grid + "ItemInFind4", itemInFind4);
    RequireDrags(5, {"knife", "milk", "bacon", "lower door", "upper door"});
}

void UIStrengThenLevel3::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok() || !DragsReady())
        return;
    // Covers ids 0, 1 and 2; the two doors, 3 and 4, react to taps only.
    for (int id = kKnife; id <= kBacon; ++id)
        WireDrag(id, &UIStrengThenLevel3::BenginDrag, &UIStrengThenLevel3::EndDrag,
                 &UIStrengThenLevel3::OnDrag);
    WireTap(kDownDoor, &UIStrengThenLevel3::FridgeDownDoorClick);
    WireTap(kUpDoor, &UIStrengThenLevel3::FridgeUpDoorClick);
}

void UIStrengThenLevel3::Follow(engine::RectTransform& t, ItemDrags::PointerEvent event) const {
    const engine::Vector2 world = engine::Input::screenToWorld(event.position);
    t.setPosition({world.x, world.y, t.position().z});
}

// The turn started in OnDrag may still be running at the drop, as it takes half a second. It is
// killed first, or it would go on rotating the item after the angle is set to zero. itemInitPos is
// one field shared by all the dragged items, so it must still belong to the item being put back.
void UIStrengThenLevel3::BackUpright(engine::RectTransform& t) const {
    engine::Tweens::kill(&t);
    t.setLocalEulerAngles({0, 0, 0});
    t.setPosition(itemInitPos);
}

void UIStrengThenLevel3::BenginDrag(int id) {
    PickUpRelay(id, isPass, itemInitPos);
}

void UIStrengThenLevel3::OnDrag(int id, ItemDrags::PointerEvent event) {
    CancelTips();
    engine::RectTransform* t = RelayTransform(id);
    if (isPass || !t)
        return;
    // Each branch needs its own flag to be false: once the tomato is cut, for instance, dragging
    // the knife neither moves nor turns it. The bacon follows the pointer without turning.
    if (id == kKnife && !isCut) {
        Follow(*t, event);
        engine::Tweens::rotate(*t, kKnifeTurn, kTurn);
    } else if (id == kMilk && !isPour) {
        Follow(*t, event);
        engine::Tweens::rotate(*t, kMilkTurn, kTurn);
    } else if (id == kBacon && !isDecoct) {
        Follow(*t, event);
    }
}

void UIStrengThenLevel3::EndDrag(int id, engine::Vector3) {
    engine::RectTransform* t = RelayTransform(id);
    if (isPass || !t)
        return;
    engine::Handle<UIStrengThenLevel3> self(this);
    if (id == kKnife && !isCut) {
        if (Within(t->position(), tomato->transform().position(), kDrop, kDrop)) {
            // Set before the one-second fade, so a second drop during it cannot start the cut
            // again. The object itself unlocks in the callback, when the cut tomato is fully
            // visible.
            isCut = true;
            engine::UITweens::fade(*tomato, 0, kCutFade);
            engine::UITweens::fade(*tomatoLast, 1, kCutFade).onComplete([self] {
                if (!self)
                    return;
                if (self->itemInFind2)
                    self->itemInFind2->setInteractable(true);
                if (self->isTips && self->NextToFind() == 1)
                    self->TomatoTips();
            });
        }
        // Runs for a hit and a miss alike, and only after the distance test, which needs the place
        // where the knife was dropped.
        BackUpright(*t);
    } else if (id == kMilk && !isPour) {
        if (Within(t->position(), glass->position(), kMilkDrop, kMilkDrop)) {
            // The view is reset and pinching turned off for the pouring; MilkAni turns pinching on
            // again as its last step, so the two calls belong together.
            ViewReset();
            Pinch(false);
            isPour = true;
            milkImage_->raycastTarget = false;
            // The carton disappears at once while the pouring picture fades in. BackUpright below
            // moves it home unseen, and MilkAni later fades it in there. Its raycastTarget stays
            // off, so it is not picked up a second time.
            milkImage_->color.a = 0;
            engine::UITweens::fade(*milkPour, 1, kPourFade);
            MilkAni();
        }
        BackUpright(*t);
    } else if (id == kBacon && !isDecoct) {
        if (Within(t->position(), strTarget1->position(), kDrop, kDrop)) {
            // From here FridgeDownDoorClick leaves the bacon alone, so it stays visible on the pan
            // when the door is shut.
            isDecoct = true;
            baconImage_->raycastTarget = false;
            t->setPosition(strTarget1->position());
            BaconAni();
        } else {
            // A miss needs only the position restored, since the bacon is never rotated and has no
            // turn to kill.
            t->setPosition(itemInitPos);
        }
    }
}

void UIStrengThenLevel3::MilkAni() {
    engine::Handle<UIStrengThenLevel3> self(this);
    engine::Routines::start(*this, engine::Routine()
                                       .wait(kFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->milkPour.get(), 4);
                                       })
                                       .wait(kFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->milkPour.get(), 5);
                                       })
                                       .wait(kFrame)
                                       .call([self] {
                                           if (!self)
                                               return;
                                           if (self->itemInFind3)
                                               self->itemInFind3->setInteractable(true);
                                           engine::UITweens::fade(*self->milkImage_, 1, kPourFade);
                                           engine::UITweens::fade(*self->milkPour, 0, kPourFade);
                                           engine::UITweens::fade(*self->glassLast, 1, kPourFade);
                                           // isPour has been true since the drop, so MilkTips goes
                                           // straight to getTarget.
                                           if (self->isTips && self->NextToFind() == 2)
                                               self->MilkTips();
                                       })
                                       .wait(kPinchBack)
                                       .call([self] {
                                           if (self)
                                               self->Pinch(true);
                                       }));
}

// Frame 1 shows 0.5 s after the drop, frame 2 at 1.0 s, and the object unlocks at 1.5 s.
void UIStrengThenLevel3::BaconAni() {
    engine::Handle<UIStrengThenLevel3> self(this);
    engine::Routines::start(*this, engine::Routine()
                                       .wait(kFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->baconImage_.get(), 1);
                                       })
                                       .wait(kFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->baconImage_.get(), 2);
                                       })
                                       .wait(kFrame)
                                       .call([self] {
                                           if (!self)
                                               return;
                                           if (self->itemInFind4)
                                               self->itemInFind4->setInteractable(true);
                                           // Calls getTarget directly because BaconTips looks at
                                           // the door first and would point there if the player
                                           // had shut it during the frying.
                                           if (self->isTips && self->NextToFind() == 3)
                                               self->getTarget();
                                       }));
}

void UIStrengThenLevel3::FridgeDownDoorClick(engine::Vector3) {
    CancelTips();
    if (isDownOpen)
        return;
    isDownOpen = true;
    // The door state flips at the tap, not at the end of the fade, so hints asked for meanwhile
    // already see the new state.
    isDownDoor = !isDownDoor;
    const bool opening = isDownDoor;
    // Raw bacon appears and vanishes with the door and takes touches only while the door is open,
    // so it cannot be dragged out of a shut fridge.
    if (!isDecoct) {
        baconImage_->raycastTarget = opening;
        engine::UITweens::fade(*baconImage_, opening ? 1.0f : 0.0f, kDoorFade);
    }
    engine::Handle<UIStrengThenLevel3> self(this);
    engine::UITweens::fade(*fridgeDownDoor, opening ? 1.0f : 0.0f, kDoorFade)
        .onComplete([self, opening] {
            if (!self)
                return;
            self->isDownOpen = false;
            // The next hint waits for the end of the fade, when the bacon is fully visible, and is
            // given only after opening.
            if (opening && self->isTips && self->NextToFind() == 3)
                self->BaconTips();
        });
}

void UIStrengThenLevel3::FridgeUpDoorClick(engine::Vector3) {
    CancelTips();
    if (isUpOpen)
        return;
    isUpOpen = true;
    isUpDoor = !isUpDoor;
    engine::Handle<UIStrengThenLevel3> self(this);
    engine::UITweens::fade(*fridgeUpDoor, isUpDoor ? 1.0f : 0.0f, kDoorFade).onComplete([self] {
        if (self)
            self->isUpOpen = false;
    });
}

// The index counts from 0, as in the NextToFind comparisons. Object 0 needs no preparation, so it
// falls to the default and is pointed at directly.
void UIStrengThenLevel3::HintStep(int index) {
    switch (index) {
        case 1:
            TomatoTips();
            break;
        case 2:
            MilkTips();
            break;
        case 3:
            BaconTips();
            break;
        default:
            getTarget();
            break;
    }
}

void UIStrengThenLevel3::TomatoTips() {
    if (isCut)
        getTarget();
    else
        MoveAni(knife->position(), tomato->transform().position());
}

void UIStrengThenLevel3::MilkTips() {
    if (isPour)
        getTarget();
    else
        MoveAni(milk->position(), glass->position());
}

// With raw bacon the hint takes two steps. While the door is shut it points at the door; when the
// opening fade ends, FridgeDownDoorClick calls this again and it shows the drag to the pan.
void UIStrengThenLevel3::BaconTips() {
    if (!isDownDoor)
        PointAni(fridgeDownDoor->transform().position());
    else if (isDecoct)
        getTarget();
    else
        MoveAni(bacon->position(), strTarget1->position());
}

void UIStrengThenLevel3::AllFound() {
    OnPause();
    engine::UITweens::fade(*man, 0, kFinaleFade);
    engine::Handle<UIStrengThenLevel3> self(this);
    // kFinaleFade serves twice, as the length of the cross-fade and as the pause after it, so Pass
    // comes about 2 s after the last find.
    engine::UITweens::fade(*manLast, 1, kFinaleFade).onComplete([self] {
        if (self)
            TweenExt::DoDelay(self->transform(), kFinaleFade).onComplete([self] {
                if (self)
                    self->Pass();
            });
    });
}

}  // namespace glintora
