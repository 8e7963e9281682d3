/*
 * Plays the seventh level's scene, in which three foods and a charger are dragged and a bag, a cat
 * and a lamp are tapped. BenginDrag and EndDrag serve all the dragged relays and branch on the
 * relay number, while each tapped relay has its own handler. The foods open one object together,
 * counted in dragTimes; charger, bag and lamp open one each. isShow and isLight keep the cat's
 * sulking and the lamp's sequence from overlapping, as both change the cat's image. Flags are
 * raised before the tips are asked, so a tip shown from a handler already reflects the new step.
 */
#include "game/brainteasers/UIStrengThenLevel7.h"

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

constexpr float kFoodDrop = 50;
constexpr float kChargerDrop = 100;
constexpr float kFoodWait = 0.5f;
constexpr float kHighlightFade = 1;
constexpr float kFoodFade = 0.5f;
constexpr float kCharge = 1.5f;
constexpr int kChargerSibling = 13;
constexpr float kBagFade = 1;
constexpr float kSulk = 1;
constexpr float kFlash = 1;
constexpr float kCatFrame = 0.2f;
constexpr float kPinchBack = 0.2f;
constexpr float kFileWait = 0.5f;
constexpr float kPenWait = 3;
constexpr float kPeopleFade = 1;
constexpr float kPeopleFrame = 0.5f;

// The order matters beyond the slots: start loops from kCherry to kCharger for the drags, and the
// drag handlers take any id up to kBread as food.
enum Relay { kCherry = 0, kEgg = 1, kBread = 2, kCharger = 3, kBag = 4, kCat = 5, kLamp = 6 };

}  // namespace

void UIStrengThenLevel7::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    const std::string grid = "Content/mask/BG/trsItemInFindGrid/";
    engine::Handle<engine::RectTransform> target2, egg, cherry, bread, charger;
    Children()
        .Required(base + "strTarget1", strTarget1)
        .Required(base + "strTarget2", target2)
        .Required(base + "Egg", egg)
        .Required(base + "Cherry", cherry)
        .Required(base + "Bread", bread)
        .Required(base + "Charget", charger)
        .Required(base + "Phone", phone)
        .Required(base + "phoneCharget", phoneCharget)
        .Required(base + "phoneLast", phoneLast)
        .Required(base + "Food", food)
        .Required(base + "Bag", bag)
        .Required(base + "bagLast", bagLast)
        .Required(base + "Light", light)
        .Required(base + "Cat", cat)
        .Required(base + "catAngry", catAngry)
        .Required(base + "catMove", catMove)
        .Required(base + "Man", man)
        .Required(base + "Customer", customer)
        .Required(base + "peopleLast", peopleLast)
        .Required(grid + "ItemInFind3", itemInFind3)
        .Required(grid + "ItemInFind5", itemInFind5)
        .Required(grid + "ItemInFind7", itemInFind7)
        .Required(grid + "ItemInFind8", itemInFind8);
    // Tested a second time because the handles are dereferenced right below, and a missing child
    // would leave one of them empty.
    if (!Children().Ok())
        return;
    strTarget2 = target2->position();
    // The starting places are copied now, before any drag, so the hints can show a drag from where
    // each piece began.
    eggPos = egg->position();
    cherryPos = cherry->position();
    breadPos = bread->position();
    chargetPos = charger->position();
    RequireDrags(7, {"cherry", "egg", "bread", "charger", "bag", "cat", "lamp"});
}

void UIStrengThenLevel7::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok() || !DragsReady())
        return;
    for (int id = kCherry; id <= kCharger; ++id)
        WireDrag(id, &UIStrengThenLevel7::BenginDrag, &UIStrengThenLevel7::EndDrag);
    WireTap(kBag, &UIStrengThenLevel7::BagClick);
    WireTap(kCat, &UIStrengThenLevel7::CatClick);
    WireTap(kLamp, &UIStrengThenLevel7::LightClick);
}

// The highlight is the image on the relay's first child. A relay that is missing or has no
// children gives null, which the callers test for.
engine::Image* UIStrengThenLevel7::Highlight(int id) const {
    engine::RectTransform* t = RelayTransform(id);
    if (!t || t->gameObject().childCount() == 0)
        return nullptr;
    return t->gameObject().child(0).getComponent<engine::Image>();
}

void UIStrengThenLevel7::BenginDrag(int id) {
    // One itemInitPos serves all four pieces; EndDrag uses it to send back the piece that missed.
    if (!PickUpRelay(id, isPass, itemInitPos))
        return;
    if (id <= kBread)
        if (engine::Image* h = Highlight(id))
            h->color.a = 1;
}

void UIStrengThenLevel7::EndDrag(int id, engine::Vector3) {
    CancelTips();
    engine::RectTransform* t = RelayTransform(id);
    if (isPass || !t)
        return;
    engine::Handle<UIStrengThenLevel7> self(this);
    if (id <= kBread) {
        if (Within(t->position(), strTarget1->position(), kFoodDrop, kFoodDrop)) {
            // Count and flag go up together: the count tells when the food is complete, the flags
            // tell FoodTips which piece to show next.
            ++dragTimes;
            (id == kCherry ? isCherry : id == kEgg ? isEgg : isBread) = true;
            if (isTips && NextToFind() == 2)
                FoodTips();
            t->setPosition(strTarget1->position());
            // A placed piece takes no more raycasts, so it cannot be picked up and counted again.
            if (engine::Image* img = RelayImage(id))
                img->raycastTarget = false;
        } else {
            // Only a miss turns the highlight off at once; placed pieces keep theirs until all
            // three are in.
            if (engine::Image* h = Highlight(id))
                h->color.a = 0;
            t->setPosition(itemInitPos);
        }
        // Started after a hit and after a miss alike, and the count is read when the 0.5 s are
        // over: with 2 pieces placed nothing happens, with 3 the finished food fades in and the
        // object opens.
        TweenExt::DoDelay(transform(), kFoodWait).onComplete([self] {
            if (!self || self->dragTimes != 3)
                return;
            for (int i = kCherry; i <= kBread; ++i)
                if (engine::Image* h = self->Highlight(i))
                    engine::UITweens::fade(*h, 0, kHighlightFade);
            engine::UITweens::fade(*self->food, 1, kFoodFade);
            Unlock(self->itemInFind3.get());
        });
        return;
    }
    if (id != kCharger)
        return;
    if (!Within(t->position(), phone->position(), kChargerDrop, kChargerDrop)) {
        // A missed charger returns to a fixed slot among its siblings as well as to its position,
        // so adding or removing siblings before it changes what this index means.
        t->gameObject().setSiblingIndex(kChargerSibling);
        t->setPosition(itemInitPos);
        return;
    }
    isCharget = true;
    if (isTips && NextToFind() == 4)
        PhoneTips();
    if (engine::Image* img = RelayImage(id))
        img->raycastTarget = false;
    if (engine::Image* h = Highlight(id))
        engine::UITweens::fade(*h, 0, kCharge);
    // phone is held as a transform for its position, so its image has to be looked up and may be
    // absent.
    if (auto* phoneImage = phone->gameObject().getComponent<engine::Image>())
        engine::UITweens::fade(*phoneImage, 0, kCharge);
    // Two fades of 1.5 s run one after the other, so the object opens 3 s after the drop.
    engine::UITweens::fade(*phoneCharget, 1, kCharge).onComplete([self] {
        if (!self)
            return;
        engine::UITweens::fade(*self->phoneLast, 1, kCharge).onComplete([self] {
            if (self)
                Unlock(self->itemInFind5.get());
        });
    });
}

void UIStrengThenLevel7::BagClick(engine::Vector3) {
    CancelTips();
    if (isOpen || isPass)
        return;
    isOpen = true;
    if (isTips && NextToFind() == 6)
        FileTips();
    engine::UITweens::fade(*bag, 0, kBagFade);
    engine::UITweens::fade(*bagLast, 1, kBagFade);
    // Opens at once, without waiting for the 1 s fades; a running hint follows 0.5 s later through
    // FileTips.
    Unlock(itemInFind7.get());
}

void UIStrengThenLevel7::CatClick(engine::Vector3) {
    CancelTips();
    if (isPass || isShow || isLight)
        return;
    // A lock for the 2 s of sulking, not a mark of progress: the last callback clears it, and the
    // cat can be tapped again. Until then LightClick ignores the lamp too.
    isShow = true;
    engine::Handle<UIStrengThenLevel7> self(this);
    engine::UITweens::fade(*cat, 0, kSulk);
    engine::UITweens::fade(*catAngry, 1, kSulk).onComplete([self] {
        if (!self)
            return;
        engine::UITweens::fade(*self->catAngry, 0, kSulk);
        engine::UITweens::fade(*self->cat, 1, kSulk).onComplete([self] {
            if (self)
                self->isShow = false;
        });
    });
}

void UIStrengThenLevel7::LightClick(engine::Vector3) {
    CancelTips();
    if (isLight || isPass || isShow)
        return;
    isLight = true;
    ViewReset();
    Pinch(false);
    // PenTips sees isLight and calls getTarget after 3 s. That matches the sequence: 1 s of light
    // in, 1 s out, then five waits of 0.2 s in CatAni before the object opens. Changing one of
    // these times means changing kPenWait as well.
    if (isTips && NextToFind() == 7)
        PenTips();
    engine::Handle<UIStrengThenLevel7> self(this);
    engine::UITweens::fade(*light, 1, kFlash).onComplete([self] {
        if (!self)
            return;
        engine::UITweens::fade(*self->light, 0, kFlash).onComplete([self] {
            if (self)
                self->CatAni();
        });
    });
}

void UIStrengThenLevel7::CatAni() {
    // No sulking fade can still be working on this image, because LightClick refuses to start
    // while isShow is set.
    cat->color.a = 0;
    cat->raycastTarget = false;
    catMove->color.a = 1;
    engine::Handle<UIStrengThenLevel7> self(this);
    engine::Routine run;
    for (std::size_t frame : {1, 2, 3, 4})
        run.wait(kCatFrame).call([self, frame] {
            if (self)
                self->ShowFrame(self->catMove.get(), frame);
        });
    run.wait(kCatFrame)
        .call([self] {
            if (self)
                Unlock(self->itemInFind8.get());
        })
        .wait(kPinchBack)
        .call([self] {
            if (self)
                self->Pinch(true);
        });
    engine::Routines::start(*this, std::move(run));
}

void UIStrengThenLevel7::HintStep(int index) {
    switch (index) {
        case 2:
            FoodTips();
            break;
        case 4:
            PhoneTips();
            break;
        case 6:
            FileTips();
            break;
        case 7:
            PenTips();
            break;
        default:
            getTarget();
            break;
    }
}

// A timer of the screen's own: the player's next touch does not stop it.
void UIStrengThenLevel7::TargetAfter(float seconds) {
    engine::Handle<UIStrengThenLevel7> self(this);
    TweenExt::DoDelay(transform(), seconds).onComplete([self] {
        if (self)
            self->getTarget();
    });
}

void UIStrengThenLevel7::FoodTips() {
    if (dragTimes == 3)
        getTarget();
    else
        MoveAni(!isEgg ? eggPos : !isCherry ? cherryPos : breadPos, strTarget1->position());
}

void UIStrengThenLevel7::PhoneTips() {
    if (isCharget)
        getTarget();
    else
        MoveAni(chargetPos, phone->position());
}

void UIStrengThenLevel7::FileTips() {
    if (isOpen)
        TargetAfter(kFileWait);
    else
        PointAni(bag->transform().position());
}

void UIStrengThenLevel7::PenTips() {
    if (isLight)
        TargetAfter(kPenWait);
    else
        PointAni(strTarget2);
}

void UIStrengThenLevel7::AllFound() {
    OnPause();
    isPass = true;
    engine::UITweens::fade(*man, 0, kPeopleFade);
    engine::UITweens::fade(*customer, 0, kPeopleFade);
    engine::Handle<UIStrengThenLevel7> self(this);
    engine::UITweens::fade(*peopleLast, 1, kPeopleFade).onComplete([self] {
        if (!self)
            return;
        engine::Routine people;
        // Frames change every 0.5 s after the 1 s fade, at 1.5, 2.0, 2.5, 3.0 and 3.5 s, and Pass
        // follows at 4.0 s.
        for (std::size_t frame : {6, 7, 5, 6, 7})
            people.wait(kPeopleFrame).call([self, frame] {
                if (self)
                    self->ShowFrame(self->peopleLast.get(), frame);
            });
        people.wait(kPeopleFrame).call([self] {
            if (self)
                self->Pass();
        });
        engine::Routines::start(*self, std::move(people));
    });
}

}  // namespace glintora
