/*
 * Ties a tap on one picture and a drag of another to the unlocking of two hidden objects, and
 * keeps the hints in step. OnCreateUI binds the nodes first, and start hooks up the relays only
 * when Children() reports Ok. Each unlock calls the hint method for its object when tips are on
 * and that object is next to find, index 1 or 2. AllFound pauses and leaves the ending to a timed
 * routine that finishes with Pass.
 */
#include "game/brainteasers/UIStrengThenLevel2.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Routines.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace glintora {

namespace {

constexpr float kCabinetFade = 0.5f;
constexpr float kDropWindow = 100;
constexpr float kManFrame = 0.5f;

}  // namespace

void UIStrengThenLevel2::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    // Toothpaste and Cabinet1 are each bound twice: once as the thing to move or fade, once as the
    // relay that reports its input.
    Children()
        .Required(base + "Toothpaste", toothpaste)
        .Required(base + "Toothpaste", toothpasteRelay_)
        .Required(base + "strTarget1", strTarget1)
        .Required(base + "Cabinet1", cabinet1)
        .Required(base + "Cabinet1", cabinetRelay_)
        .Required(base + "Cabinet2", cabinet2)
        .Required(base + "Man", man)
        .Required("Content/mask/BG/trsItemInFindGrid/ItemInFind2", itemInFind2)
        .Required("Content/mask/BG/trsItemInFindGrid/ItemInFind3", itemInFind3)
        .Required("Content/SrollRectFindItems/Viewport/trsFindItemsGrid", trsFindItemsGrid)
        .Required("Content/mask/BG/trsItemInFindGrid", trsItemInFindGrid);
    if (cabinet1)
        cabinetPos = cabinet1->transform().position();
}

void UIStrengThenLevel2::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok())
        return;
    cabinetRelay_->SetClick({this, &UIStrengThenLevel2::CabinetClick});
    toothpasteRelay_->SetData(0, {this, &UIStrengThenLevel2::BenginDrag},
                              {this, &UIStrengThenLevel2::EndDrag});
    toothpasteRelay_->SetDrag({this, &UIStrengThenLevel2::OnDrag});
}

void UIStrengThenLevel2::CabinetClick(engine::Vector3) {
    CancelTips();
    if (isCabinetOpen || !cabinet1 || !cabinet2)
        return;
    // Taken before any fade starts and given back by fadeEnded, so taps during the half second are
    // ignored and two fades never run against each other.
    isCabinetOpen = true;
    const bool wasOpen = isCabinetDoor;
    isCabinetDoor = !wasOpen;
    engine::Handle<UIStrengThenLevel2> self(this);
    auto fadeEnded = [self] {
        if (self)
            self->isCabinetOpen = false;
    };
    if (!wasOpen) {
        // isCabinetOpen is already true at this point, so CleanserTips goes to getTarget and not
        // back to the cabinet.
        if (isTips && NextToFind() == 1)
            CleanserTips();
        Unlock(itemInFind2.get());
        engine::UITweens::fade(*cabinet1, 0, kCabinetFade);
        engine::UITweens::fade(*cabinet2, 1, kCabinetFade).onComplete(fadeEnded);
    } else {
        SetTouchable(itemInFind2.get(), false);
        if (itemInFind2)
            itemInFind2->setInteractable(false);
        engine::UITweens::fade(*cabinet2, 0, kCabinetFade);
        engine::UITweens::fade(*cabinet1, 1, kCabinetFade).onComplete(fadeEnded);
    }
}

void UIStrengThenLevel2::BenginDrag(int) {
    CancelTips();
    if (isPass || !toothpaste)
        return;
    initToothpastePost = toothpaste->position();
    toothpaste->gameObject().setAsLastSibling();
}

void UIStrengThenLevel2::OnDrag(ItemDrags::PointerEvent event) {
    if (isPass || !toothpaste)
        return;
    const engine::Vector2 world = engine::Input::screenToWorld(event.position);
    // Only x and y follow the pointer; z stays as it was, so dragging does not change the depth.
    toothpaste->setPosition({world.x, world.y, toothpaste->position().z});
}

void UIStrengThenLevel2::EndDrag(int, engine::Vector3) {
    if (isPass || !toothpaste || !strTarget1)
        return;
    // The test reads the toothpaste's own position and ignores the one passed in, so it has to run
    // before the toothpaste is sent back below.
    if (Within(toothpaste->position(), strTarget1->position(), kDropWindow, kDropWindow)) {
        isPaste = true;
        ShowFrame(man.get(), 0);
        if (itemInFind3)
            itemInFind3->setInteractable(true);
        // isPaste was set above, so this hint shows the object itself and not the drag again.
        if (isTips && NextToFind() == 2)
            ToothbrushTips();
    }
    toothpaste->setPosition(initToothpastePost);
}

void UIStrengThenLevel2::HintStep(int index) {
    if (index == 1)
        CleanserTips();
    else if (index == 2)
        ToothbrushTips();
    else
        getTarget();
}

void UIStrengThenLevel2::CleanserTips() {
    if (isCabinetOpen)
        getTarget();
    else
        PointAni(cabinetPos);
}

void UIStrengThenLevel2::ToothbrushTips() {
    if (isPaste)
        getTarget();
    else if (toothpaste && strTarget1)
        MoveAni(toothpaste->position(), strTarget1->position());
}

void UIStrengThenLevel2::AllFound() {
    OnPause();
    ManAni();
}

void UIStrengThenLevel2::ManAni() {
    engine::Handle<UIStrengThenLevel2> self(this);
    engine::Routine routine;
    // With waits of 0.5 s, frame 2 shows at 0.5, 1.5 and 2.5 s and frame 1 at 1.0 and 2.0 s; the
    // last wait brings Pass at 3.0 s.
    for (std::size_t frame : {2, 1, 2, 1, 2})
        routine.wait(kManFrame).call([self, frame] {
            if (self)
                self->ShowFrame(self->man.get(), frame);
        });
    routine.wait(kManFrame).call([self] {
        if (self)
            self->Pass();
    });
    engine::Routines::start(*this, std::move(routine));
}

}  // namespace glintora
