/*
 * Plays the sixth level's scene, whose objects open after taps on the notes, keyboard, printer and
 * switch and after dragging the bar to the cup. Notes, keyboard and printer work independently.
 * Switch and bar depend on each other: SwitchClick and EndDrag each raise a flag, and each calls
 * CoffeeMade if the other's flag is up when its own step ends. The input handlers cancel the
 * running tips first, then return if their step is done or the level is passed. The same progress
 * state decides what the tip methods show.
 */
#include "game/brainteasers/UIStrengThenLevel6.h"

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

constexpr float kNoteFade = 1;
constexpr float kSlide = 1;
constexpr float kFrame = 0.5f;
constexpr float kSwitchFade = 1;
constexpr float kSwitchHold = 0.5f;
constexpr float kPinchBack = 0.2f;
constexpr float kDrop = 100;
constexpr float kBarFade = 1;
constexpr float kFinaleFade = 1;
constexpr std::size_t kCoffee = 3;
constexpr std::size_t kPowder = 4;
constexpr std::size_t kWater = 5;

// These are slots in list_ItemDrag and have to match the order of the names passed to
// RequireDrags.
enum Relay { kNotes = 0, kKeyboard = 1, kPrinter = 2, kBar = 3, kSwitch = 4 };

}  // namespace

void UIStrengThenLevel6::OnCreateUI() {
    UIStrengThenLevel::OnCreateUI();
    if (!Children().Ok())
        return;
    const std::string base = "Content/mask/BG/Base/";
    const std::string grid = "Content/mask/BG/trsItemInFindGrid/";
    engine::Handle<engine::RectTransform> keyboardTarget;
    Children()
        .Required(base + "Note1", note1)
        .Required(base + "Note2", note2)
        .Required(base + "Keyboard", keyboard)
        .Required(base + "keyboardPos", keyboardTarget)
        .Required(base + "Printer", printer)
        .Required(base + "Switch", button)
        .Required(base + "switchLast", buttonLast)
        .Required(base + "Cup", cup)
        .Required(base + "Bar", bar)
        .Required(base + "Girl", girl)
        .Required(base + "girlLast", girlLast)
        .Required(base + "Man", man)
        .Required(base + "manLast", manLast)
        .Required(grid + "ItemInFind2", itemInFind2)
        .Required(grid + "ItemInFind3", itemInFind3)
        .Required(grid + "ItemInFind4", itemInFind4)
        .Required(grid + "ItemInFind6", itemInFind6);
    if (keyboardTarget)
        keyboardPos = keyboardTarget->position();
    RequireDrags(5, {"notes", "keyboard", "printer", "powder bar", "switch"});
}

void UIStrengThenLevel6::start() {
    UIStrengThenLevel::start();
    if (!Children().Ok() || !DragsReady())
        return;
    WireTap(kNotes, &UIStrengThenLevel6::NoteClick);
    WireTap(kKeyboard, &UIStrengThenLevel6::KeyBoardClick);
    WireTap(kPrinter, &UIStrengThenLevel6::PrinterClick);
    WireTap(kSwitch, &UIStrengThenLevel6::SwitchClick);
    // The bar also gets a move handler, because OnDrag places it itself at each pointer event.
    WireDrag(kBar, &UIStrengThenLevel6::BenginDrag, &UIStrengThenLevel6::EndDrag,
             &UIStrengThenLevel6::OnDrag);
}

// Looked up at each call and can come back null, so the callers test the result before using it.
engine::Image* UIStrengThenLevel6::barImage() const {
    return RelayImage(kBar);
}

engine::Image* UIStrengThenLevel6::switchImage() const {
    return RelayImage(kSwitch);
}

void UIStrengThenLevel6::NoteClick(engine::Vector3) {
    CancelTips();
    // Counted before the check: the first tap makes it 1 and fades note1, the second makes it 2
    // and fades note2, and from the third on the handler returns below.
    ++clickTimes;
    if (clickTimes >= 3 || isPass)
        return;
    // Works with the new count: after the first tap NoteTips points at the notes again, after the
    // second it calls getTarget.
    if (isTips && NextToFind() == 1)
        NoteTips();
    if (clickTimes == 1) {
        engine::UITweens::fade(*note1, 0, kNoteFade);
        return;
    }
    // The notes keep their raycasts through the first tap, since a second one has to follow, and
    // lose them together here.
    note1->raycastTarget = false;
    note2->raycastTarget = false;
    engine::Handle<UIStrengThenLevel6> self(this);
    engine::UITweens::fade(*note2, 0, kNoteFade).onComplete([self] {
        if (self)
            Unlock(self->itemInFind2.get());
    });
}

void UIStrengThenLevel6::KeyBoardClick(engine::Vector3) {
    CancelTips();
    if (isMove || isPass)
        return;
    ViewReset();
    Pinch(false);
    isMove = true;
    engine::Handle<UIStrengThenLevel6> self(this);
    engine::Tweens::move(*keyboard, keyboardPos, kSlide).onComplete([self] {
        if (!self)
            return;
        // The object opens only when the slide has ended, 1 s after the tap, and Pinch comes back
        // in the same callback.
        Unlock(self->itemInFind3.get());
        self->Pinch(true);
        if (self->isTips && self->NextToFind() == 2)
            self->CardTips();
    });
}

void UIStrengThenLevel6::PrinterClick(engine::Vector3) {
    CancelTips();
    if (isPrint || isPass)
        return;
    isPrint = true;
    engine::Handle<UIStrengThenLevel6> self(this);
    // Frame 1 shows at 0.5 s, frame 2 at 1.0 s, and the object opens at 1.5 s. Unlike the keyboard
    // and the switch, the printer leaves the view and Pinch as they are.
    engine::Routines::start(*this, engine::Routine()
                                       .wait(kFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->printer.get(), 1);
                                       })
                                       .wait(kFrame)
                                       .call([self] {
                                           if (self)
                                               self->ShowFrame(self->printer.get(), 2);
                                       })
                                       .wait(kFrame)
                                       .call([self] {
                                           if (!self)
                                               return;
                                           Unlock(self->itemInFind4.get());
                                           if (self->isTips && self->NextToFind() == 3)
                                               self->PrinterTips();
                                       }));
}

// Switch and powder both done: the cup holds coffee and the two take no more touches.
void UIStrengThenLevel6::CoffeeMade() {
    // Both chains can get here in one game. With the switch tapped at 0 s and the bar dropped at
    // 0.2 s, the bar's fade ends at 1.2 s and the switch chain follows at 1.5 s. The second call
    // writes the same values again, so steps added here must bear being repeated.
    if (engine::Image* s = switchImage())
        s->raycastTarget = false;
    if (engine::Image* b = barImage())
        b->raycastTarget = false;
    if (itemInFind6)
        itemInFind6->setInteractable(true);
    ShowFrame(cup.get(), kCoffee);
}

void UIStrengThenLevel6::SwitchClick(engine::Vector3) {
    CancelTips();
    if (isFill || isPass)
        return;
    ViewReset();
    Pinch(false);
    isFill = true;
    engine::Handle<UIStrengThenLevel6> self(this);
    engine::UITweens::fade(*button, 0, kSwitchFade);
    engine::UITweens::fade(*buttonLast, 1, kSwitchFade).onComplete([self] {
        if (!self)
            return;
        // Counted from the tap, the switch has changed at 1.0 s, the cup changes at 1.5 s and
        // Pinch returns at 1.7 s. The switch images fade back until 2.5 s, and nothing waits for
        // that.
        TweenExt::DoDelay(self->transform(), kSwitchHold).onComplete([self] {
            if (!self)
                return;
            engine::UITweens::fade(*self->button, 1, kSwitchFade);
            engine::UITweens::fade(*self->buttonLast, 0, kSwitchFade);
            // Read now and not at the tap, so powder dropped while the machine was running still
            // counts.
            if (self->isPowder)
                self->CoffeeMade();
            else
                self->ShowFrame(self->cup.get(), kWater);
            // With isFill set, CoffeeTips shows the drag from bar to cup if the powder is missing,
            // and calls getTarget if it is in.
            if (self->isTips && self->NextToFind() == 5)
                self->CoffeeTips();
            TweenExt::DoDelay(self->transform(), kPinchBack).onComplete([self] {
                if (self)
                    self->Pinch(true);
            });
        });
    });
}

void UIStrengThenLevel6::BenginDrag(int) {
    CancelTips();
    if (isPass || isPowder || !bar)
        return;
    bar->gameObject().setAsLastSibling();
    // Saved before OnDrag moves the bar, because EndDrag sends a missed bar back to this position.
    itemInitPos = bar->position();
}

void UIStrengThenLevel6::OnDrag(int, ItemDrags::PointerEvent event) {
    CancelTips();
    if (isPass || isPowder || !bar)
        return;
    const engine::Vector2 world = engine::Input::screenToWorld(event.position);
    // The pointer supplies x and y only, so z is kept from the bar. The bar's position is set to
    // the pointer itself, with no offset for where it was grabbed.
    bar->setPosition({world.x, world.y, bar->position().z});
}

void UIStrengThenLevel6::EndDrag(int, engine::Vector3) {
    CancelTips();
    if (isPass || isPowder || !bar)
        return;
    if (!Within(bar->position(), cup->transform().position(), kDrop, kDrop)) {
        bar->setPosition(itemInitPos);
        return;
    }
    // Raised before the fade so that a switch chain ending in the meantime makes coffee. With the
    // switch tapped at 0 s and the bar dropped at 1.0 s, the cup changes at 1.5 s while the bar
    // fades until 2.0 s.
    isPowder = true;
    engine::Handle<UIStrengThenLevel6> self(this);
    engine::TweenHandle fade;
    // The drag moves bar, while fading and raycasts go through the relay's image.
    if (engine::Image* b = barImage())
        fade = engine::UITweens::fade(*b, 0, kBarFade);
    if (isFill) {
        fade.onComplete([self] {
            if (!self)
                return;
            if (self->isTips && self->NextToFind() == 5)
                self->CoffeeTips();
            self->CoffeeMade();
        });
    } else {
        // The switch has not been tapped yet, so the cup shows powder until SwitchClick brings the
        // coffee.
        ShowFrame(cup.get(), kPowder);
    }
}

void UIStrengThenLevel6::HintStep(int index) {
    switch (index) {
        case 1:
            NoteTips();
            break;
        case 2:
            CardTips();
            break;
        case 3:
            PrinterTips();
            break;
        case 5:
            CoffeeTips();
            break;
        default:
            getTarget();
            break;
    }
}

void UIStrengThenLevel6::Point(engine::Vector3 pos) {
    StopHand();
    PointAni(pos);
}

void UIStrengThenLevel6::NoteTips() {
    if (clickTimes == 2)
        getTarget();
    else
        Point(note1->transform().position());
}

void UIStrengThenLevel6::CardTips() {
    if (isMove)
        getTarget();
    else
        Point(keyboard->position());
}

void UIStrengThenLevel6::PrinterTips() {
    if (isPrint)
        getTarget();
    else
        Point(printer->transform().position());
}

void UIStrengThenLevel6::CoffeeTips() {
    // The player may start with either step, but the hint asks for the switch first, even when the
    // powder is already in the cup.
    if (!isFill)
        Point(button->transform().position());
    else if (isPowder)
        getTarget();
    else
        MoveAni(bar->position(), cup->transform().position());
}

void UIStrengThenLevel6::AllFound() {
    OnPause();
    isPass = true;
    engine::Handle<UIStrengThenLevel6> self(this);
    // The girl's images change one after the other, the man's at the same time. That gives 1 s
    // out, 1 s in, 1 s for the man and a 1 s pause, so Pass comes after 4 s.
    engine::UITweens::fade(*girl, 0, kFinaleFade).onComplete([self] {
        if (!self)
            return;
        engine::UITweens::fade(*self->girlLast, 1, kFinaleFade).onComplete([self] {
            if (!self)
                return;
            engine::UITweens::fade(*self->man, 0, kFinaleFade);
            engine::UITweens::fade(*self->manLast, 1, kFinaleFade).onComplete([self] {
                if (self)
                    TweenExt::DoDelay(self->transform(), kFinaleFade).onComplete([self] {
                        if (self)
                            self->Pass();
                    });
            });
        });
    });
}

}  // namespace glintora
