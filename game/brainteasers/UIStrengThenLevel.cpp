/*
 * Runs the hint hand and supplies the steps the level screens build on. A FindItemsTips event
 * enters at ShowTips, which clears the hand, resets the view and asks NextToFind for the object,
 * then goes to getTarget or to the level's HintStep. A step that ends in PointAni or MoveAni
 * starts through hintTimer_ and uses the one tipsHand, so CancelTips has to come before a new
 * demonstration. Relays are reached by id, once RequireDrags has checked their list.
 */
#include "game/brainteasers/UIStrengThenLevel.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/brainteasers/StrengThenContent.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/finditems/ItemInFind.h"
#include "game/shell/ILevelTips.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

constexpr float kPointWait = 0.1f;
constexpr float kBlink = 1;
constexpr float kDemoMove = 1;

}  // namespace

void UIStrengThenLevel::visitFields(engine::FieldVisitor& v) {
    UIBase::visitFields(v);
    v.field("list_Sprite", list_Sprite);
    v.field("list_ItemDrag", list_ItemDrag);
}

// tipsHand is looked up twice because its transform moves it and its image fades it. initPos is
// read once, at creation, since a later reading could already include a pan.
void UIStrengThenLevel::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("Content", strengThenContent)
             .Required("Content/mask/BG", bg)
             .Required("Content/mask/BG/tipsHand", tipsHand)
             .Required("Content/mask/BG/tipsHand", tipsHandImage)
             .Ok())
        return;
    initPos = bg->position();
    tipsHand->gameObject().setActive(false);
}

// AllFound is virtual, so subscribing with the base's member pointer still reaches the level's own
// finale.
void UIStrengThenLevel::start() {
    Pinch(true);
    EventManager::AddEvent(EventName::FindItemsTips, this, &UIStrengThenLevel::ShowTips);
    EventManager::AddEvent(EventName::AllFound, this, &UIStrengThenLevel::AllFound);
    subscribed_ = true;
}

void UIStrengThenLevel::onDestroy() {
    // Only start sets subscribed_, so a screen destroyed before it started removes no events.
    if (subscribed_) {
        EventManager::RemoveEvent(EventName::FindItemsTips, this, &UIStrengThenLevel::ShowTips);
        EventManager::RemoveEvent(EventName::AllFound, this, &UIStrengThenLevel::AllFound);
    }
    subscribed_ = false;
    UIBase::onDestroy();
}

// needFoundIds is in ascending order, so with 2, 5 and 7 left the answer is 2. A missing frame
// also gives -1, so a caller that gets 0 or more may use strengThenContent without testing it.
int UIStrengThenLevel::NextToFind() const {
    if (!strengThenContent || strengThenContent->needFoundIds.empty())
        return -1;
    return strengThenContent->needFoundIds.front();
}

void UIStrengThenLevel::ViewReset() {
    if (strengThenContent)
        strengThenContent->InitBgScale();
    if (bg)
        bg->setPosition(initPos);
}

void UIStrengThenLevel::Pinch(bool on) {
    if (!strengThenContent)
        return;
    if (on)
        strengThenContent->isScareTrue();
    else
        strengThenContent->isScareFalse();
}

void UIStrengThenLevel::CancelTips() {
    // A hint's pending start goes too: a hand must not appear after the
    // player has already acted.
    hintTimer_.kill();
    if (tipsHand)
        tipsHand->gameObject().setActive(false);
    StopHand();
}

// The hand keeps the alpha its blink had reached, which is why PointAni and MoveAni set it back to
// 1. An id of -1 marks that no blink routine is held.
void UIStrengThenLevel::StopHand() {
    if (tipsHand)
        engine::Tweens::kill(tipsHand.get());
    if (tipsHandImage)
        engine::Tweens::kill(tipsHandImage.get());
    if (fadeRoutine_ >= 0)
        engine::Routines::stop(fadeRoutine_);
    fadeRoutine_ = -1;
}

bool UIStrengThenLevel::IsFadeRunning() const {
    return fadeRoutine_ >= 0 && engine::Routines::isRunning(fadeRoutine_);
}

void UIStrengThenLevel::ShowTips() {
    CancelTips();
    ViewReset();
    // Set before the step is chosen, because getTarget clears it: showing a hand leaves the hint
    // owed.
    isTips = true;
    const int next = NextToFind();
    if (next < 0)
        return;
    if (next == 0)
        getTarget();
    else
        HintStep(next);
}

void UIStrengThenLevel::HintStep(int) {
    getTarget();
}

// Opens the hint window and hands it the image of the next object. The window must implement
// ILevelTips, which the cast checks; an index past the end of itemInFinds counts as no item and
// ends in the same log line.
void UIStrengThenLevel::getTarget() {
    isTips = false;
    const int next = NextToFind();
    UIManager* ui = UIManager::Instance();
    if (next < 0 || !ui)
        return;
    auto window = ui->GetUIComponent(UIName::UILevelTips, true);
    if (!window) {
        engine::Log::error("level hint: " + window.error().message);
        return;
    }
    uiLevelTips = window.value();
    auto* tips = dynamic_cast<ILevelTips*>(window.value());
    const auto& items = strengThenContent->itemInFinds;
    ItemInFind* item = static_cast<std::size_t>(next) < items.size()
                           ? items[static_cast<std::size_t>(next)].get()
                           : nullptr;
    if (!tips || !item) {
        engine::Log::error("level hint: the UILevelTips window cannot point at object " +
                           std::to_string(next));
        return;
    }
    tips->SetTarget(item->imgSelf.get());
}

void UIStrengThenLevel::PointAni(engine::Vector3 pos) {
    ViewReset();
    engine::Handle<UIStrengThenLevel> self(this);
    hintTimer_ = TweenExt::DoDelay(transform(), kPointWait);
    hintTimer_.onComplete([self, pos] {
        if (!self || !self->tipsHand || !self->tipsHandImage)
            return;
        self->tipsHandImage->color.a = 1;
        self->tipsHand->gameObject().setActive(true);
        self->tipsHand->setPosition(pos);
        self->Fade();
    });
}

void UIStrengThenLevel::Fade() {
    if (fadeRoutine_ >= 0)
        engine::Routines::stop(fadeRoutine_);
    engine::Handle<UIStrengThenLevel> self(this);
    // Only the first solid second is timed here. FadeLoop then stores the id of its repeating
    // routine over this one, so StopHand stops the loop.
    fadeRoutine_ = engine::Routines::start(*this, engine::Routine().wait(kBlink).call([self] {
        if (self)
            self->FadeLoop();
    }));
}

void UIStrengThenLevel::FadeLoop() {
    engine::Handle<engine::Image> hand = tipsHandImage;
    fadeRoutine_ =
        engine::Routines::start(*this, engine::Routine()
                                           .call([hand] {
                                               if (hand)
                                                   engine::UITweens::fade(*hand, 0, kBlink);
                                           })
                                           .wait(kBlink)
                                           .call([hand] {
                                               if (hand)
                                                   engine::UITweens::fade(*hand, 1, kBlink);
                                           })
                                           .wait(kBlink)
                                           .repeat());
}

// Repeats the drag by calling itself when the hand arrives. The first round waits 0.5 s and moves
// for 1 s; delay is then 0, so later rounds follow without a wait. Each round passes through
// ViewReset, so zoom and pan go home every time. CancelTips ends the cycle whether the hand is
// waiting or moving.
void UIStrengThenLevel::MoveAni(engine::Vector3 pos1, engine::Vector3 pos2) {
    ViewReset();
    engine::Handle<UIStrengThenLevel> self(this);
    hintTimer_ = TweenExt::DoDelay(transform(), delay);
    hintTimer_.onComplete([self, pos1, pos2] {
        if (!self || !self->tipsHand || !self->tipsHandImage)
            return;
        self->delay = 0;
        self->tipsHand->gameObject().setActive(true);
        self->tipsHandImage->color.a = 1;
        self->tipsHand->setPosition(pos1);
        engine::Tweens::move(*self->tipsHand, pos2, kDemoMove).onComplete([self, pos1, pos2] {
            if (!self || !self->tipsHand)
                return;
            self->tipsHand->gameObject().setActive(false);
            self->MoveAni(pos1, pos2);
        });
    });
}

// An index outside the list is logged and the image keeps its sprite. Frames may differ in size,
// hence the native size after each change.
void UIStrengThenLevel::ShowFrame(engine::Image* image, std::size_t index) const {
    if (!image || index >= list_Sprite.size()) {
        engine::Log::error(std::string(typeName()) + ": no frame " + std::to_string(index));
        return;
    }
    image->sprite = list_Sprite[index];
    image->setNativeSize();
}

void UIStrengThenLevel::SetTouchable(engine::Button* item, bool touchable) {
    if (!item)
        return;
    if (auto* image = item->gameObject().getComponent<engine::Image>())
        image->raycastTarget = touchable;
}

void UIStrengThenLevel::Unlock(engine::Button* item) {
    if (!item)
        return;
    SetTouchable(item, true);
    item->setInteractable(true);
}

// A rectangle test with its edges included and z ignored: with x and y at 80, offsets of 80 and 10
// pass, 81 and 10 do not.
bool UIStrengThenLevel::Within(engine::Vector3 a, engine::Vector3 b, float x, float y) {
    return std::fabs(a.x - b.x) <= x && std::fabs(a.y - b.y) <= y;
}

void UIStrengThenLevel::Pass() {
    if (UIManager* ui = UIManager::Instance()) {
        // The star count has to be in place before GetLevelPass runs.
        ui->curStarCount = 3;
        ui->GetLevelPass();
    }
}

}  // namespace glintora

namespace glintora {

// Collects every gap before logging. With count 3, the names quilt, sheet and pillow, and a list
// of two whose first entry is empty, missing becomes "0 (quilt), 2 (pillow)". An entry beyond the
// names is given by its number alone.
bool UIStrengThenLevel::RequireDrags(std::size_t count,
                                     std::initializer_list<std::string_view> names) {
    std::string missing;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < list_ItemDrag.size() && list_ItemDrag[i])
            continue;
        const std::string_view name = i < names.size() ? *(names.begin() + i) : "";
        missing += (missing.empty() ? "" : ", ") + std::to_string(i) +
                   (name.empty() ? "" : " (" + std::string(name) + ")");
    }
    dragsReady_ = missing.empty();
    if (!dragsReady_)
        engine::Log::error(gameObject().name() + ": list_ItemDrag needs " + std::to_string(count) +
                           " relays; missing " + missing);
    return dragsReady_;
}

ItemDrags* UIStrengThenLevel::Relay(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= list_ItemDrag.size())
        return nullptr;
    return list_ItemDrag[static_cast<std::size_t>(id)].get();
}

engine::RectTransform* UIStrengThenLevel::RelayTransform(int id) const {
    ItemDrags* relay = Relay(id);
    return relay ? &relay->transform() : nullptr;
}

// The hand stops even when the drag is then ignored. On a null result `from` is left untouched.
engine::RectTransform* UIStrengThenLevel::PickUpRelay(int id, bool passed, engine::Vector3& from) {
    CancelTips();
    engine::RectTransform* t = RelayTransform(id);
    if (passed || !t)
        return nullptr;
    t->gameObject().setAsLastSibling();
    from = t->position();
    return t;
}

engine::Image* UIStrengThenLevel::RelayImage(int id) const {
    ItemDrags* relay = Relay(id);
    return relay ? relay->imgSelf.get() : nullptr;
}

}  // namespace glintora
