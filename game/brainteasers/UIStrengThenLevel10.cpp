/*
 * Plays level 10, where six objects are unlocked by tapping or dragging things in the room. Each
 * action sets its flag, settles a hint owed for its object and unlocks that object; the matching
 * hint step reads the same flag to choose between a hand and the overlay. Two actions build on
 * others: the key needs quilt and pillow gone, and the knife needs the pen box tipped over.
 * Handlers test isPass, so the finale started by AllFound runs undisturbed. Hint indexes are one
 * below the number in the object's name, so index 2 is itemInFind3.
 */
#include "game/brainteasers/UIStrengThenLevel10.h"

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

// Times are in seconds. kDrop is a distance in world units on each axis, kTip the angle of the
// tilted pen box and kDim an alpha.
constexpr float kFade = 1;
constexpr float kSlide = 1;
constexpr float kKeyFade = 0.5f;
constexpr float kDrop = 80;
constexpr float kDoorFade = 0.5f;
constexpr float kKnifeHold = 1;
constexpr float kTip = 30;
constexpr float kKnifeHint = 2;
constexpr float kDim = 0.5f;
constexpr float kManFrame = 1;

// The ids are positions in list_ItemDrag, so this order must match the resource and the names
// passed to RequireDrags.
enum Relay {
    kQuilt = 0,
    kSheet = 1,
    kPillow = 2,
    kKey = 3,
    kBox = 4,
    kWardrobe = 5,
    kPenbox = 6,
    kKnife = 7
};

}  // namespace

void UIStrengThenLevel10::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    const std::string grid = "Content/mask/BG/trsItemInFindGrid/";
    engine::Handle<engine::RectTransform> pillowTo;
    Children()
        .Required(base + "Quilt", quilt)
        .Required(base + "Sheet", sheet)
        .Required(base + "Pillow", pillow)
        .Required(base + "pillowPos", pillowTo)
        .Required(base + "Key", key)
        .Required(base + "Box1", box1)
        .Required(base + "boxOpen1", boxOpen1)
        .Required(base + "Box2", box2)
        .Required(base + "boxOpen2", boxOpen2)
        .Required(base + "showKnife", showKnife)
        .Required(base + "wardrobeOpen", door)
        .Required(base + "Penbox", penbox)
        .Required(base + "penboxFall", penboxFall)
        .Required(base + "Knife", knife)
        .Required(base + "Man", man)
        .Required("Content/mask/BG/bgMask", bgmask)
        .Required(grid + "ItemInFind3", itemInFind3)
        .Required(grid + "ItemInFind4", itemInFind4)
        .Required(grid + "ItemInFind5", itemInFind5)
        .Required(grid + "ItemInFind6", itemInFind6)
        .Required(grid + "ItemInFind7", itemInFind7)
        .Required(grid + "ItemInFind8", itemInFind8);
    // The next lines use pillowTo and door directly, so a failed lookup has to stop here.
    // dragsReady_ then stays false and start wires nothing.
    if (!Children().Ok())
        return;
    pillowPos = pillowTo->position();
    wardrobeOpenPos = door->transform().position();
    RequireDrags(8,
                 {"quilt", "sheet", "pillow", "key", "taped box", "wardrobe", "pen box", "knife"});
}

void UIStrengThenLevel10::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok() || !DragsReady())
        return;
    WireTap(kQuilt, &UIStrengThenLevel10::QuiltClick);
    WireTap(kSheet, &UIStrengThenLevel10::SheetClick);
    WireTap(kPillow, &UIStrengThenLevel10::PillowClick);
    WireTap(kBox, &UIStrengThenLevel10::BoxClick);
    WireTap(kWardrobe, &UIStrengThenLevel10::WardrobeClick);
    WireTap(kPenbox, &UIStrengThenLevel10::PenboxClick);
    for (int id : {kKey, kKnife})
        WireDrag(id, &UIStrengThenLevel10::BenginDrag, &UIStrengThenLevel10::EndDrag);
}

void UIStrengThenLevel10::CrossFade(engine::Image& from, engine::Image& to) const {
    engine::UITweens::fade(from, 0, kFade);
    engine::UITweens::fade(to, 1, kFade);
}

// The key shows once quilt and pillow are both gone, until it has been used.
void UIStrengThenLevel10::RevealKey(bool fade) {
    // The order of the taps decides which call succeeds. Quilt first: its call returns because
    // isPillow is false, and the key fades in when the pillow's slide ends. Pillow first: the
    // quilt's call shows the key at once. The isKey test keeps a slide that ends late from
    // bringing back a used key.
    if (!isQuilt || !isPillow || isKey)
        return;
    key->raycastTarget = true;
    if (fade)
        engine::UITweens::fade(*key, 1, kKeyFade);
    else
        key->color.a = 1;
}

void UIStrengThenLevel10::QuiltClick(engine::Vector3) {
    CancelTips();
    if (isQuilt || isPass)
        return;
    isQuilt = true;
    if (isTips && NextToFind() == 2)
        SockTips();
    quilt->raycastTarget = false;
    engine::Handle<UIStrengThenLevel10> self(this);
    // The sheet's raycast target goes on when the quilt's one-second fade ends, not at the tap.
    engine::UITweens::fade(*quilt, 0, kFade).onComplete([self] {
        if (self)
            self->sheet->raycastTarget = true;
    });
    Unlock(itemInFind3.get());
    // CancelTips has just stopped the hand, but a hint for object 5 is still owed until the key is
    // used, so its demonstration starts again.
    if (isTips && NextToFind() == 5)
        LipTips();
    RevealKey(false);
}

// pillowPos was read at creation, so the slide is right only with the picture at home: the view is
// reset first and pinching stays off until the pillow arrives. isPillow is set at the tap, so a
// quilt tapped during the slide already counts the pillow as gone.
void UIStrengThenLevel10::PillowClick(engine::Vector3) {
    CancelTips();
    if (isPillow || isPass)
        return;
    ViewReset();
    isPillow = true;
    if (isTips && NextToFind() == 3)
        CardTips();
    if (auto* img = pillow->gameObject().getComponent<engine::Image>())
        img->raycastTarget = false;
    Pinch(false);
    engine::Handle<UIStrengThenLevel10> self(this);
    engine::Tweens::move(*pillow, pillowPos, kSlide).onComplete([self] {
        if (!self)
            return;
        self->Pinch(true);
        self->ShowFrame(self->man.get(), 0);
        if (self->isTips && self->NextToFind() == 5)
            self->LipTips();
        self->RevealKey(true);
    });
    Unlock(itemInFind4.get());
}

void UIStrengThenLevel10::SheetClick(engine::Vector3) {
    CancelTips();
    if (isSheet || isPass)
        return;
    isSheet = true;
    if (isTips && NextToFind() == 4)
        BasketballTips();
    sheet->raycastTarget = false;
    engine::UITweens::fade(*sheet, 0, kFade);
    Unlock(itemInFind5.get());
}

void UIStrengThenLevel10::BenginDrag(int id) {
    // itemInitPos serves both the key and the knife, and holds the pick-up place of the one last
    // dragged.
    PickUpRelay(id, isPass, itemInitPos);
}

void UIStrengThenLevel10::EndDrag(int id, engine::Vector3) {
    CancelTips();
    engine::RectTransform* t = RelayTransform(id);
    if (isPass || !t)
        return;
    if (id == kKey) {
        // A key that misses box1 by more than 80 on either axis goes back. One that lands stays
        // where it was dropped, takes no more touches and fades out while the box changes to its
        // open picture.
        if (!Within(t->position(), box1->transform().position(), kDrop, kDrop)) {
            t->setPosition(itemInitPos);
            return;
        }
        isKey = true;
        if (isTips && NextToFind() == 5)
            LipTips();
        key->raycastTarget = false;
        engine::UITweens::fade(*key, 0, kFade);
        CrossFade(*box1, *boxOpen1);
        Unlock(itemInFind6.get());
        return;
    }
    if (id != kKnife)
        return;
    // The knife returns to its pick-up place whether it cut or not. After a cut its raycast target
    // is off, so it cannot be dragged again.
    if (Within(t->position(), box2->transform().position(), kDrop, kDrop)) {
        isCut = true;
        if (isTips && NextToFind() == 7)
            GameTips();
        if (auto* img = knife->gameObject().getComponent<engine::Image>())
            img->raycastTarget = false;
        CrossFade(*box2, *boxOpen2);
        Unlock(itemInFind8.get());
    }
    t->setPosition(itemInitPos);
}

// isWardrobe is the door's state, while isWardrobeOpen only marks a fade in progress. A tap at 0 s
// opens the door, one at 0.3 s is ignored, and one after 0.5 s closes it. Closing locks object 6
// again in both ways that Unlock opened it, so it can be found only while the door is open.
void UIStrengThenLevel10::WardrobeClick(engine::Vector3) {
    CancelTips();
    if (isPass || isWardrobeOpen)
        return;
    isWardrobeOpen = true;
    isWardrobe = !isWardrobe;
    engine::Handle<UIStrengThenLevel10> self(this);
    engine::UITweens::fade(*door, isWardrobe ? 1.0f : 0.0f, kDoorFade).onComplete([self] {
        if (self)
            self->isWardrobeOpen = false;
    });
    if (isWardrobe) {
        if (isTips && NextToFind() == 6)
            PictureTips();
        Unlock(itemInFind7.get());
    } else {
        SetTouchable(itemInFind7.get(), false);
        if (itemInFind7)
            itemInFind7->setInteractable(false);
    }
}

// Shows the knife picture for a moment as a clue and unlocks nothing. It fades in for 1 s, holds
// for 1 s and fades out for 1 s; isShowKnife ignores taps during those three seconds, after which
// the box can be tapped again.
void UIStrengThenLevel10::BoxClick(engine::Vector3) {
    CancelTips();
    if (isPass || isShowKnife)
        return;
    isShowKnife = true;
    engine::Handle<UIStrengThenLevel10> self(this);
    engine::UITweens::fade(*showKnife, 1, kFade).onComplete([self] {
        if (!self)
            return;
        TweenExt::DoDelay(self->transform(), kKnifeHold).onComplete([self] {
            if (!self)
                return;
            engine::UITweens::fade(*self->showKnife, 0, kFade).onComplete([self] {
                if (self)
                    self->isShowKnife = false;
            });
        });
    });
}

// The pen box tilts during the first second; during the next it fades out while the fallen one and
// the knife fade in. Pinching returns at 2 s, when those fades are over. isFall is set at the tap,
// so this runs once.
void UIStrengThenLevel10::PenboxClick(engine::Vector3) {
    CancelTips();
    if (isPass || isFall)
        return;
    isFall = true;
    if (isTips && NextToFind() == 7)
        GameTips();
    ViewReset();
    Pinch(false);
    engine::Handle<UIStrengThenLevel10> self(this);
    engine::Tweens::rotate(*penbox, kTip, kFade).onComplete([self] {
        if (!self)
            return;
        if (auto* img = self->penbox->gameObject().getComponent<engine::Image>()) {
            img->raycastTarget = false;
            engine::UITweens::fade(*img, 0, kFade);
        }
        engine::UITweens::fade(*self->penboxFall, 1, kFade);
        // The knife takes touches once it shows: an unseen knife is not for dragging.
        if (auto* blade = self->knife->gameObject().getComponent<engine::Image>()) {
            blade->raycastTarget = true;
            engine::UITweens::fade(*blade, 1, kFade);
        }
        TweenExt::DoDelay(self->transform(), kFade).onComplete([self] {
            if (self)
                self->Pinch(true);
        });
    });
}

// Index 1 reaches the default, since that object needs no action first; ShowTips handles index 0
// itself.
void UIStrengThenLevel10::HintStep(int index) {
    switch (index) {
        case 2:
            SockTips();
            break;
        case 3:
            CardTips();
            break;
        case 4:
            BasketballTips();
            break;
        case 5:
            LipTips();
            break;
        case 6:
            PictureTips();
            break;
        case 7:
            GameTips();
            break;
        default:
            getTarget();
            break;
    }
}

void UIStrengThenLevel10::SockTips() {
    if (isQuilt)
        getTarget();
    else
        PointAni(quilt->transform().position());
}

void UIStrengThenLevel10::CardTips() {
    if (isPillow)
        getTarget();
    else
        PointAni(pillow->position());
}

void UIStrengThenLevel10::BasketballTips() {
    if (isSheet)
        getTarget();
    else
        PointAni(sheet->transform().position());
}

void UIStrengThenLevel10::LipTips() {
    if (isKey)
        getTarget();
    else
        MoveAni(key->transform().position(), box1->transform().position());
}

void UIStrengThenLevel10::PictureTips() {
    if (isWardrobe)
        getTarget();
    else
        PointAni(wardrobeOpenPos);
}

// Two actions lead to this object, so the hint has three stages: tap the pen box, drag the knife
// to box2, then the overlay.
void UIStrengThenLevel10::GameTips() {
    if (isCut) {
        getTarget();
    } else if (isFall) {
        engine::Handle<UIStrengThenLevel10> self(this);
        // The 2 s wait matches the tilt and fade in PenboxClick, 1 s each, so the hand starts from
        // a visible knife. The player may have cut the box by then, hence the second isCut test.
        TweenExt::DoDelay(transform(), kKnifeHint).onComplete([self] {
            if (self && !self->isCut)
                self->MoveAni(self->knife->position(), self->box2->transform().position());
        });
    } else {
        PointAni(penbox->position());
    }
}

// The picture dims to half over 1 s, and only then does the routine start. Counted from the call,
// frame 2 shows at 2 s, frame 3 at 3 s and the pass comes at 4 s.
void UIStrengThenLevel10::AllFound() {
    OnPause();
    isPass = true;
    engine::Handle<UIStrengThenLevel10> self(this);
    engine::UITweens::fade(*bgmask, kDim, kFade).onComplete([self] {
        if (!self)
            return;
        engine::Routines::start(*self, engine::Routine()
                                           .wait(kManFrame)
                                           .call([self] {
                                               if (self)
                                                   self->ShowFrame(self->man.get(), 2);
                                           })
                                           .wait(kManFrame)
                                           .call([self] {
                                               if (self)
                                                   self->ShowFrame(self->man.get(), 3);
                                           })
                                           .wait(kManFrame)
                                           .call([self] {
                                               if (self)
                                                   self->Pass();
                                           }));
    });
}

}  // namespace glintora
