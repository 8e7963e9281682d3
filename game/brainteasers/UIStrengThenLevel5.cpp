/*
 * Plays the fifth level's scene, where two devices each start a chain of fades that ends in
 * objects becoming findable. DataClick fades in the data and then swaps the boss;
 * AirconditionClick fades in its image, swaps the colleague and hands over to PaperAni. The
 * completion callbacks are nested, so the nesting gives the order of the steps. The two chains
 * touch different images and can overlap in time. isShow and isBlow let each chain start once and
 * also tell the tips whether the device still has to be tapped.
 */
#include "game/brainteasers/UIStrengThenLevel5.h"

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

constexpr float kDataFade = 1;
constexpr float kBossFade = 1;
constexpr float kAirOn = 1;
constexpr float kColleagueFade = 2;
constexpr float kPaperWait = 1;
constexpr float kPaperFrame = 0.2f;
constexpr float kPinchBack = 0.2f;
constexpr float kFinaleFade = 1;

}  // namespace

void UIStrengThenLevel5::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    const std::string grid = "Content/mask/BG/trsItemInFindGrid/";
    Children()
        .Required(base + "Data", data)
        .Required(base + "Aircondition", aircondition)
        .Required(base + "Boss", boss)
        .Required(base + "bossLast", bossLast)
        .Required(base + "Colleague", colleague)
        .Required(base + "colleagueLast", colleagueLast)
        .Required(base + "Paper", paper)
        .Required(base + "paperLast", paperLast)
        .Required(base + "Man", man)
        .Required(base + "manLast", manLast)
        .Required(grid + "ItemInFind3", itemInFind3)
        .Required(grid + "ItemInFind5", itemInFind5)
        .Required(grid + "ItemInFind6", itemInFind6);
    RequireDrags(2, {"data display", "air conditioner"});
}

void UIStrengThenLevel5::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok() || !DragsReady())
        return;
    // The slot numbers follow the order of the names in RequireDrags: data display first, air
    // conditioner second.
    WireTap(0, &UIStrengThenLevel5::DataClick);
    WireTap(1, &UIStrengThenLevel5::AirconditionClick);
}

void UIStrengThenLevel5::DataClick(engine::Vector3) {
    CancelTips();
    if (isShow || isPass)
        return;
    // Raised before the fade starts, so further taps return early and EndTips already treats the
    // display as used.
    isShow = true;
    data->raycastTarget = false;
    engine::Handle<UIStrengThenLevel5> self(this);
    engine::UITweens::fade(*data, 1, kDataFade).onComplete([self] {
        if (!self)
            return;
        Unlock(self->itemInFind5.get());
        // isShow is true here, so EndTips leads to getTarget and not back to the display.
        if (self->isTips && self->NextToFind() == 4)
            self->EndTips();
        engine::UITweens::fade(*self->boss, 0, kBossFade);
        // Both boss images fade over the same 1 s, so one callback, on the incoming image, serves
        // as the end of the swap.
        engine::UITweens::fade(*self->bossLast, 1, kBossFade).onComplete([self] {
            if (!self)
                return;
            if (self->isTips && self->NextToFind() == 5)
                self->HandTips();
            if (self->itemInFind6)
                self->itemInFind6->setInteractable(true);
        });
    });
}

void UIStrengThenLevel5::AirconditionClick(engine::Vector3) {
    CancelTips();
    if (isBlow || isPass)
        return;
    ViewReset();
    Pinch(false);
    isBlow = true;
    engine::Handle<UIStrengThenLevel5> self(this);
    engine::UITweens::fade(*aircondition, 1, kAirOn).onComplete([self] {
        if (!self)
            return;
        engine::UITweens::fade(*self->colleague, 0, kColleagueFade);
        engine::UITweens::fade(*self->colleagueLast, 1, kColleagueFade);
        // The paper sets off 1 s into the colleague's 2 s fade. Counted from the tap, its frames
        // show at 2.2, 2.4 and 2.6 s, the swap to paperLast comes at 2.8 s and Pinch(true) at 3.0
        // s.
        TweenExt::DoDelay(self->transform(), kPaperWait).onComplete([self] {
            if (self)
                self->PaperAni();
        });
    });
}

void UIStrengThenLevel5::PaperAni() {
    engine::Handle<UIStrengThenLevel5> self(this);
    engine::Routine blow;
    for (std::size_t frame : {1, 2, 3})
        blow.wait(kPaperFrame).call([self, frame] {
            if (self)
                self->ShowFrame(self->paper.get(), frame);
        });
    blow.wait(kPaperFrame)
        .call([self] {
            if (!self)
                return;
            // The images are swapped in one step, and the object opens in that same step, so it
            // cannot be found while the paper is still moving.
            self->paper->color.a = 0;
            self->paperLast->color.a = 1;
            if (self->itemInFind3)
                self->itemInFind3->setInteractable(true);
            if (self->isTips && self->NextToFind() == 2)
                self->PictureTips();
        })
        .wait(kPinchBack)
        .call([self] {
            // The counterpart of Pinch(false) in AirconditionClick; it depends on the whole chain
            // of callbacks running to its end.
            if (self)
                self->Pinch(true);
        });
    engine::Routines::start(*this, std::move(blow));
}

void UIStrengThenLevel5::HintStep(int index) {
    switch (index) {
        case 2:
            PictureTips();
            break;
        case 4:
            EndTips();
            break;
        case 5:
            HandTips();
            break;
        default:
            getTarget();
            break;
    }
}

void UIStrengThenLevel5::PictureTips() {
    if (isBlow)
        getTarget();
    else
        PointAni(aircondition->transform().position());
}

void UIStrengThenLevel5::EndTips() {
    if (isShow)
        getTarget();
    else
        PointAni(data->transform().position());
}

void UIStrengThenLevel5::HandTips() {
    // Object 5 opens at the end of the chain that opens object 4, so the same tap on the display
    // is what both wait for.
    EndTips();
}

void UIStrengThenLevel5::AllFound() {
    OnPause();
    // Makes later taps on either device end after CancelTips, so no new chain starts during the
    // finale.
    isPass = true;
    engine::UITweens::fade(*man, 0, kFinaleFade);
    engine::Handle<UIStrengThenLevel5> self(this);
    engine::UITweens::fade(*manLast, 1, kFinaleFade).onComplete([self] {
        // The fade constant is used again as a pause, so Pass comes 2 s after AllFound starts: 1 s
        // of fading and 1 s with the changed man in view.
        if (self)
            TweenExt::DoDelay(self->transform(), kFinaleFade).onComplete([self] {
                if (self)
                    self->Pass();
            });
    });
}

}  // namespace glintora
