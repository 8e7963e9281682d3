/*
 * Runs a scene with four independent puzzles, each releasing one object: batter and then honey on
 * the plate, a tap on the watermelon, a tap on the trash, and the cover dragged to its target.
 * Drops arrive in EndDrag, which tells the relays apart by id, and taps have their own handlers. A
 * solved step sets its flag before it refreshes a showing hint, because the hint methods choose
 * what to show from those flags. Only the plate puzzle has an inner order: honey does nothing
 * until the batter is down.
 */
#include "game/brainteasers/UIStrengThenLevel9.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/shell/TweenExt.h"

namespace glintora {

namespace {

// Drop reach in world units, 100 across for both targets but 50 up and down at the plate and 80 at
// the cover's target. A cover let go 70 above its target therefore counts, while batter 70 above
// the plate does not.
constexpr float kAcross = 100;
constexpr float kPlateUpDown = 50;
constexpr float kCoverUpDown = 80;
constexpr float kPancakeFade = 0.5f;
constexpr float kShort = 0.1f;
// Fixed sibling slots that dropped items are put back into. They have to follow the layout if its
// order changes.
constexpr int kBatterSibling = 16;
constexpr int kHoneySibling = 11;
constexpr int kCoverSibling = 0;
constexpr float kWalk = 4;
constexpr float kFade = 1;
constexpr float kHoneyHint = 1.5f;
constexpr float kPassAfter = 0.5f;

// Must stay in the order of the names given to RequireDrags, since the values index the relays.
enum Relay { kBatter = 0, kHoney = 1, kWatermelon = 2, kTrash = 3, kCover = 4, kLoose = 5 };

}  // namespace

void UIStrengThenLevel9::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    const std::string grid = "Content/mask/BG/trsItemInFindGrid/";
    engine::Handle<engine::RectTransform> batter, honey, cover, melonAt, trashAt, walkTo;
    Children()
        .Required(base + "plateTarget", plateTarget)
        .Required(base + "coverTarget", coverTarget)
        .Required(base + "Batter", batter)
        .Required(base + "Honey", honey)
        .Required(base + "Cover", cover)
        .Required(base + "watermelonTarget", melonAt)
        .Required(base + "trashTarget", trashAt)
        .Required(base + "womenPos", walkTo)
        .Required(base + "Women", women)
        .Required(base + "Boy", boy)
        .Required(base + "boyLast", boyLast)
        .Required(base + "Girl", girl)
        .Required(base + "girlLast", girlLast)
        .Required(base + "Trash", trash)
        .Required(base + "trashLast", trashLast)
        .Required(base + "Man", man)
        .Required(base + "manLast", manLast)
        .Required(grid + "ItemInFind3", itemInFind3)
        .Required(grid + "ItemInFind6", itemInFind6)
        .Required(grid + "ItemInFind7", itemInFind7)
        .Required(grid + "ItemInFind8", itemInFind8);
    if (!Children().Ok())
        return;
    // Resting places and markers are recorded before any drag, so hints for the batter, honey and
    // cover start from where the items belong even if one is being held.
    batterPos = batter->position();
    honeyPos = honey->position();
    coverPos = cover->position();
    watermelonTargetPos = melonAt->position();
    trashTargetPos = trashAt->position();
    womenPos = walkTo->position();
    RequireDrags(6, {"batter", "honey", "watermelon", "trash can", "cover", "loose object"});
}

void UIStrengThenLevel9::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok() || !DragsReady())
        return;
    for (int id : {kBatter, kHoney, kCover, kLoose})
        WireDrag(id, &UIStrengThenLevel9::BenginDrag, &UIStrengThenLevel9::EndDrag);
    WireTap(kWatermelon, &UIStrengThenLevel9::WatermelonClick);
    WireTap(kTrash, &UIStrengThenLevel9::TrashClick);
}

// The pancake is the image on the first child of the batter relay. The result is null when the
// relay, the child or its image is absent, so callers that dereference it test it first.
engine::Image* UIStrengThenLevel9::Pancake() const {
    engine::RectTransform* t = RelayTransform(kBatter);
    if (!t || t->gameObject().childCount() == 0)
        return nullptr;
    return t->gameObject().child(0).getComponent<engine::Image>();
}

void UIStrengThenLevel9::CrossFade(engine::Image& from, engine::Image& to) const {
    engine::UITweens::fade(from, 0, kFade);
    engine::UITweens::fade(to, 1, kFade);
}

// The pancake shows while the batter is carried; EndDrag hides it again after a miss. A refused
// pick-up leaves it untouched.
void UIStrengThenLevel9::BenginDrag(int id) {
    if (!PickUpRelay(id, isPass, itemInitPos))
        return;
    if (id == kBatter)
        if (engine::Image* p = Pancake())
            p->color.a = 1;
}

// Each case decides for itself whether the item snaps to its target, goes back or stays put. The
// batter and the cover return early once solved, so a late drop cannot replay them.
void UIStrengThenLevel9::EndDrag(int id, engine::Vector3) {
    CancelTips();
    engine::RectTransform* t = RelayTransform(id);
    if (isPass || !t)
        return;
    engine::Handle<UIStrengThenLevel9> self(this);
    const engine::Vector3 plate = plateTarget->position();
    switch (id) {
        case kBatter:
            if (isBetter)
                return;
            if (!Within(t->position(), plate, kAcross, kPlateUpDown)) {
                t->gameObject().setSiblingIndex(kBatterSibling);
                t->setPosition(itemInitPos);
                if (engine::Image* p = Pancake())
                    p->color.a = 0;
                return;
            }
            isBetter = true;
            // isBetter is already set and isHoney is not, so this moves the hint on from the
            // batter to the honey.
            if (isTips && NextToFind() == 2)
                PancakeTips();
            t->setPosition(plate);
            if (engine::Image* img = RelayImage(kBatter))
                img->raycastTarget = false;
            // The batter's own relay goes dead and the honey's comes alive, which hands the puzzle
            // over to its second step.
            if (engine::Image* honey = RelayImage(kHoney))
                honey->raycastTarget = true;
            // The frame is changed while the pancake is transparent: 0.5 s fading out, 0.1 s
            // pause, 0.5 s fading in, about 1.1 s in all.
            if (engine::Image* p = Pancake())
                engine::UITweens::fade(*p, 0, kPancakeFade).onComplete([self] {
                    engine::Image* cake = self ? self->Pancake() : nullptr;
                    if (!cake)
                        return;
                    self->ShowFrame(cake, 0);
                    TweenExt::DoDelay(self->transform(), kShort).onComplete([self] {
                        if (engine::Image* c = self ? self->Pancake() : nullptr)
                            engine::UITweens::fade(*c, 1, kPancakeFade);
                    });
                });
            return;
        case kHoney:
            // Honey counts only on laid batter and only once. Hit or miss, the jar then falls
            // through to the lines below and goes back to its place.
            if (isBetter && !isHoney && Within(t->position(), plate, kAcross, kPlateUpDown)) {
                isHoney = true;
                if (isTips && NextToFind() == 2)
                    PancakeTips();
                if (engine::Image* img = RelayImage(kHoney))
                    img->raycastTarget = false;
                ShowFrame(Pancake(), 1);
                // Holds the object back for 0.1 s after the pancake's new frame is set.
                TweenExt::DoDelay(transform(), kShort).onComplete([self] {
                    if (self)
                        Unlock(self->itemInFind3.get());
                });
            }
            t->setPosition(itemInitPos);
            t->gameObject().setSiblingIndex(kHoneySibling);
            return;
        case kCover:
            if (isCover)
                return;
            // A miss and a hit both end in sibling slot 0; they differ in whether the cover
            // returns or snaps to the target.
            if (!Within(t->position(), coverTarget->position(), kAcross, kCoverUpDown)) {
                t->setPosition(itemInitPos);
                t->gameObject().setSiblingIndex(kCoverSibling);
                return;
            }
            isCover = true;
            ViewReset();
            if (isTips && NextToFind() == 7)
                RoseTips();
            if (engine::Image* img = RelayImage(kCover))
                img->raycastTarget = false;
            t->setPosition(coverTarget->position());
            t->gameObject().setSiblingIndex(kCoverSibling);
            // The walk uses only the marker's x, so the woman keeps her height. It lasts 4 s, but
            // the object is released at once.
            engine::Tweens::moveX(*women, womenPos.x, kWalk);
            Unlock(itemInFind8.get());
            return;
        default:
            return;  // the loose object stays where it was dropped
    }
}

// The flag makes this a one-time change: both children swap pictures over a second while
// ItemInFind6 is released immediately.
void UIStrengThenLevel9::WatermelonClick(engine::Vector3) {
    CancelTips();
    if (isWatermelon || isPass)
        return;
    isWatermelon = true;
    ViewReset();
    CrossFade(*boy, *boyLast);
    CrossFade(*girl, *girlLast);
    if (isTips && NextToFind() == 5)
        AngryTips();
    Unlock(itemInFind6.get());
}

// Works like the watermelon tap but without ViewReset, and releases ItemInFind7.
void UIStrengThenLevel9::TrashClick(engine::Vector3) {
    CancelTips();
    if (isTarsh || isPass)
        return;
    isTarsh = true;
    CrossFade(*trash, *trashLast);
    if (isTips && NextToFind() == 6)
        CatTips();
    Unlock(itemInFind7.get());
}

// Indices count from 0, so 2, 5, 6 and 7 stand for ItemInFind3, 6, 7 and 8. The others need no
// puzzle and go to getTarget.
void UIStrengThenLevel9::HintStep(int index) {
    switch (index) {
        case 2:
            PancakeTips();
            break;
        case 5:
            AngryTips();
            break;
        case 6:
            CatTips();
            break;
        case 7:
            RoseTips();
            break;
        default:
            getTarget();
            break;
    }
}

// Has three stages: show the batter's move, then the honey's, then getTarget.
void UIStrengThenLevel9::PancakeTips() {
    if (!isBetter) {
        MoveAni(batterPos, plateTarget->position());
    } else if (!isHoney) {
        engine::Handle<UIStrengThenLevel9> self(this);
        // The 1.5 s wait outlasts the pancake's 1.1 s change after a drop. isHoney is tested again
        // when it ends, since the player may have used the honey meanwhile.
        TweenExt::DoDelay(transform(), kHoneyHint).onComplete([self] {
            if (self && !self->isHoney)
                self->MoveAni(self->honeyPos, self->plateTarget->position());
        });
    } else {
        getTarget();
    }
}

void UIStrengThenLevel9::AngryTips() {
    if (isWatermelon)
        getTarget();
    else
        PointAni(watermelonTargetPos);
}

void UIStrengThenLevel9::CatTips() {
    if (isTarsh)
        getTarget();
    else
        PointAni(trashTargetPos);
}

void UIStrengThenLevel9::RoseTips() {
    if (isCover)
        getTarget();
    else
        MoveAni(coverPos, coverTarget->position());
}

// isPass is set before the fades so that drops and taps from here on are ignored. Pass follows
// after 0.5 s, when the man's one-second change is half done.
void UIStrengThenLevel9::AllFound() {
    OnPause();
    isPass = true;
    CrossFade(*man, *manLast);
    engine::Handle<UIStrengThenLevel9> self(this);
    TweenExt::DoDelay(transform(), kPassAfter).onComplete([self] {
        if (self)
            self->Pass();
    });
}

}  // namespace glintora
