/*
 * Runs a find-the-objects level: objects in a zoomable picture are matched by index with entries
 * in a strip. awake collects both lists, start gives each object a callback into MoveComplete, and
 * that method moves ids from needFoundIds to foundIds until none is left. On level 1 the same
 * calls also drive the tutorial, whose steps are chained through delays, tweens and callbacks.
 * Those can outlive this object or the tutorial window, so they carry handles and look the window
 * up again through Guide.
 */
#include "game/brainteasers/StrengThenContent.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Routines.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/finditems/ItemDrags.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/shell/ChildFinder.h"
#include "game/shell/IGuideSteps.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

constexpr float kStripMove = 0.2f;
constexpr float kTutorialZoom = 3;
// Length of one leg of the tutorial zoom; GuideBgDoScale chains four legs, so the whole zoom takes
// four times this.
constexpr float kZoomStep = 1;
constexpr float kTutorialPause = 1.5f;
constexpr float kTutorialStep = 0.1f;
constexpr float kClockFrame = 0.5f;

// The tutorial window while it exists; a step due after the tutorial has
// ended must not bring the window back.
IGuideSteps* Guide() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->GetUIIsOpened(UIName::UIGuide))
        return nullptr;
    auto window = ui->GetUIComponent(UIName::UIGuide, true);
    if (!window) {
        engine::Log::error("StrengThenContent: " + window.error().message);
        return nullptr;
    }
    auto* guide = dynamic_cast<IGuideSteps*>(window.value());
    if (!guide)
        engine::Log::error("StrengThenContent: the UIGuide window has no tutorial steps");
    return guide;
}

// A failed save is only logged, so play goes on without the caller knowing.
void SaveRecord() {
    engine::Log::errorIfFailed(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(),
                                                           DataManager::Instance().playerData),
                               "save the player record");
}

}  // namespace

void StrengThenContent::visitFields(engine::FieldVisitor& v) {
    v.field("MaxScale", MaxScale);
    v.field("MinScale", MinScale);
    v.field("list_Sprite", list_Sprite);
    v.field("clock", clock);
    v.field("tie", tie);
    v.field("shirt", shirt);
    v.field("itemInFind2", itemInFind2);
}

bool StrengThenContent::OnLevelOne() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->curLevel == 1;
}

// Child i of the picture's grid belongs to child i of the strip's grid, so the order of the
// children in the level resource is what pairs them. If a required child is missing, the lists
// stay empty and start connects no objects.
void StrengThenContent::awake() {
    ChildFinder find(gameObject(), "StrengThenContent " + gameObject().path());
    engine::Handle<engine::GameObject> mask;
    find.Required("mask", mask)
        .Required("mask", rectMask)
        .Required("mask", itemDrags)
        .Required("mask/BG", _t)
        .Required("mask/BG/trsItemInFindGrid", trsItemInFindGrid)
        .Required("SrollRectFindItems/Viewport/trsFindItemsGrid", trsFindItemsGrid);
    if (!find.Ok())
        return;
    for (std::size_t i = 0; i < trsItemInFindGrid->childCount(); ++i) {
        // A child without the component still gets an empty handle, which keeps the later indexes
        // in step with the strip.
        itemInFinds.emplace_back(trsItemInFindGrid->child(i).getComponent<ItemInFind>());
        needFoundIds.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < trsFindItemsGrid->childCount(); ++i)
        itemNeedFounds.emplace_back(trsFindItemsGrid->child(i).getComponent<ItemNeedFound>());
    // With 5 objects and 4 entries, start connects ids 0 to 3 only; id 4 stays in needFoundIds,
    // and the level cannot reach AllFound.
    if (itemInFinds.size() != itemNeedFounds.size())
        engine::Log::error("StrengThenContent " + gameObject().path() + ": " +
                           std::to_string(itemInFinds.size()) + " objects but " +
                           std::to_string(itemNeedFounds.size()) + " strip entries");
}

void StrengThenContent::start() {
    pinch_._t = _t;
    pinch_.MaxScale = MaxScale;
    pinch_.MinScale = MinScale;
    EventManager::AddEvent(EventName::GuideBgScale, this, &StrengThenContent::GuideBgDoScale);
    subscribed_ = true;
    for (std::size_t i = 0; i < itemInFinds.size() && i < itemNeedFounds.size(); ++i) {
        if (!itemInFinds[i])
            continue;
        const int id = static_cast<int>(i);
        // The callback is kept by the item, so it holds a handle and does nothing once this object
        // is gone.
        engine::Handle<StrengThenContent> self(this);
        itemInFinds[i]->SetTarget(id, itemNeedFounds[i].get(),
                                  engine::Delegate<void(bool)>([self, id](bool isComplete) {
                                      if (self)
                                          self->MoveComplete(id, isComplete);
                                  }),
                                  1);
    }
    if (itemDrags) {
        itemDrags->SetPointerDown(1, {this, &StrengThenContent::OnBeginDrag});
        itemDrags->SetDragNoMove(1, {this, &StrengThenContent::Drag});
        itemDrags->SetPointerUp(1, {this, &StrengThenContent::OnEndDrag});
    }
    if (!DataManager::Instance().playerData.IsFinishGuide && OnLevelOne())
        if (UIManager* ui = UIManager::Instance())
            engine::Log::errorIfFailed(ui->OpenUI(UIName::UIGuide, true), "open the tutorial");
}

void StrengThenContent::onDestroy() {
    // An object destroyed before its start ran has no subscription to remove.
    if (subscribed_)
        EventManager::RemoveEvent(EventName::GuideBgScale, this,
                                  &StrengThenContent::GuideBgDoScale);
    subscribed_ = false;
}

void StrengThenContent::update() {
    if (!isScare || !_t)
        return;
    // The limits are copied again on each update, so a change to the fields takes effect while the
    // level runs.
    pinch_.MaxScale = MaxScale;
    pinch_.MinScale = MinScale;
    pinch_.CheckMovingForMobile(rectMask.get());
}

// The viewport's relay only keeps dragging from moving it; nothing is judged.
void StrengThenContent::OnBeginDrag(int, engine::Vector3) {}
void StrengThenContent::Drag(int, engine::Vector3) {}
void StrengThenContent::OnEndDrag(int, engine::Vector3) {}

void StrengThenContent::InitBgScale() {
    if (_t)
        _t->setLocalScale({1, 1, 1});
}

// Called twice for a found object: with isComplete false when its flight to the strip begins, and
// with true when it has arrived. Only the second call counts the object as found. An index without
// both an object and an entry is ignored.
void StrengThenContent::MoveComplete(int i, bool isComplete) {
    UIManager* ui = UIManager::Instance();
    const auto index = static_cast<std::size_t>(i);
    ItemInFind* item = index < itemInFinds.size() ? itemInFinds[index].get() : nullptr;
    ItemNeedFound* entry = index < itemNeedFounds.size() ? itemNeedFounds[index].get() : nullptr;
    if (!item || !entry)
        return;
    if (!isComplete) {
        // Lifted out of the picture so that its flight is drawn above it and not clipped.
        item->gameObject().setParent(&gameObject(), true);
        // Slides the strip when the entry's icon lies outside the middle of the screen. At a width
        // of 1080, half is 540: an icon at x = 700 moves the strip to x = -700, while one at 300
        // leaves it where it is.
        const float x = entry->iconPos().x;
        const float half = static_cast<float>(engine::Screen::width() / 2);
        if (trsFindItemsGrid && (x > half || x < -half))
            engine::Tweens::moveX(trsFindItemsGrid->transform(), -x, kStripMove);
        if (!ui || !ui->GetUIActive(UIName::UIGuide) || !OnLevelOne())
            return;
        engine::Handle<StrengThenContent> self(this);
        // Only the first two objects lead to a further tutorial step: finding 0 points to object
        // 1, and finding 1 points to object 2 with a drag from tie to shirt. That is why three
        // objects are required below.
        TweenExt::DoDelay(transform(), kTutorialPause).onComplete([self, i] {
            if (!self || (i != 0 && i != 1))
                return;
            self->InitBgScale();
            // The picture is put back to scale 1 first and the step is shown after a short second
            // delay, so the guide is given targets in the unscaled picture. The handle is tested
            // again because the object may go away during either delay.
            TweenExt::DoDelay(self->transform(), kTutorialStep).onComplete([self, i] {
                IGuideSteps* guide = self ? Guide() : nullptr;
                if (!guide || self->itemInFinds.size() < 3)
                    return;
                if (i == 0) {
                    ItemInFind* next = self->itemInFinds[1].get();
                    guide->GuideStepFour(next ? next->imgSelf.get() : nullptr,
                                         {self.get(), &StrengThenContent::ClockClick});
                } else {
                    ItemInFind* next = self->itemInFinds[2].get();
                    const engine::Vector3 from =
                        self->tie ? self->tie->position() : engine::Vector3{};
                    const engine::Vector3 to =
                        self->shirt ? self->shirt->position() : engine::Vector3{};
                    guide->GuideStepFive(next ? next->imgSelf.get() : nullptr, from, to,
                                         {self.get(), &StrengThenContent::EndDrag});
                }
            });
        });
        SaveRecord();
        return;
    }
    // The id changes lists before the counts and events below, so the found count already includes
    // this object when FoundItem is dispatched.
    std::erase(needFoundIds, i);
    foundIds.push_back(i);
    if (ui) {
        ui->curLvFoundCount = static_cast<float>(foundIds.size());
        // The count grows by one with each completed object, so a test for equality meets a
        // whole-number threshold as it is reached. With thresholds 3 and 5, the third object gives
        // one star, the fourth changes nothing and the fifth gives two. If both thresholds are
        // equal, the second test wins.
        if (ui->curLvFoundCount == ui->curLvStarOneCount)
            ui->curStarCount = 1;
        if (ui->curLvFoundCount == ui->curLvStarTwoCount)
            ui->curStarCount = 2;
    }
    engine::Log::errorIfFailed(EventManager::DispatchEvent(EventName::FoundItem), "FoundItem");
    entry->OnFound();
    // Undoes the lift made when the flight began: the object returns to the picture's grid before
    // InitSelf runs.
    if (trsItemInFindGrid)
        item->gameObject().setParent(trsItemInFindGrid.get(), true);
    item->InitSelf();
    if (!needFoundIds.empty())
        return;
    // The last object closes the tutorial window if it is open. IsFinishGuide is then set
    // whichever level was completed, and start no longer opens the tutorial.
    if (ui && ui->GetUIIsOpened(UIName::UIGuide))
        ui->DestroyUI(UIName::UIGuide);
    engine::Log::errorIfFailed(EventManager::DispatchEvent(EventName::AllFound), "AllFound");
    DataManager::Instance().playerData.IsFinishGuide = true;
}

// Handles the GuideBgScale event on level 1 by zooming the picture to 3, MinScale, 3 and MinScale
// again. The guide's second and third steps hang on the end of that sequence, so they do not
// appear if the window has closed meanwhile.
void StrengThenContent::GuideBgDoScale() {
    if (!OnLevelOne() || !_t)
        return;
    engine::Handle<StrengThenContent> self(this);
    engine::RectTransform& t = *_t;
    engine::Tweens::sequence()
        .append(engine::Tweens::scale(t, kTutorialZoom, kZoomStep))
        .append(engine::Tweens::scale(t, MinScale, kZoomStep))
        .append(engine::Tweens::scale(t, kTutorialZoom, kZoomStep))
        .append(engine::Tweens::scale(t, MinScale, kZoomStep))
        .onComplete([self] {
            // The pinch hand of the first step is shown for as long as the
            // zoom runs; what to find comes after it.
            IGuideSteps* guide = self ? Guide() : nullptr;
            if (!guide || self->itemNeedFounds.empty() || self->itemInFinds.empty())
                return;
            // The zoom ends at MinScale, which need not be 1, so the scale is reset before the
            // guide points at anything.
            self->InitBgScale();
            // On the entry's icon, not its check mark (at the icon's lower
            // right, where a hole would fall off the icon).
            ItemNeedFound* entry = self->itemNeedFounds[0].get();
            guide->GuideStepTwo(entry ? entry->imgIcon.get() : nullptr, [self] {
                IGuideSteps* again = self ? Guide() : nullptr;
                if (!again)
                    return;
                self->InitBgScale();
                // Index 0 is still valid here: the list was checked before step two, and only
                // awake fills it.
                ItemInFind* first = self->itemInFinds[0].get();
                again->GuideStepThree(first ? first->imgSelf.get() : nullptr);
            });
        });
}

void StrengThenContent::ClockClick() {
    if (!clock || list_Sprite.size() < 3)
        return;
    onTutorialClock();
    auto* image = clock->gameObject().getComponent<engine::Image>();
    // The clock stops taking pointer hits at once, so a second click cannot start the sequence
    // again.
    if (image)
        image->raycastTarget = false;
    // The routine runs over several frames, so it keeps handles and copies of the sprites and
    // tests each handle before use.
    engine::Handle<engine::Image> face(image);
    engine::Handle<engine::Button> next(itemInFind2);
    const engine::Sprite one = list_Sprite[1];
    const engine::Sprite two = list_Sprite[2];
    engine::Routines::start(
        *this, engine::Routine()
                   .wait(kClockFrame)
                   .call([face, one] {
                       if (!face)
                           return;
                       // The native size is applied after each change of sprite, since the
                       // pictures may differ in size.
                       face->sprite = one;
                       face->setNativeSize();
                   })
                   .wait(kClockFrame)
                   .call([face, two] {
                       if (!face)
                           return;
                       face->sprite = two;
                       face->setNativeSize();
                   })
                   .wait(kClockFrame)
                   .call([next] {
                       if (!next)
                           return;
                       if (auto* img = next->gameObject().getComponent<engine::Image>())
                           img->raycastTarget = true;
                       next->setInteractable(true);
                   }));
}

// Passed to GuideStepFive as the callback that ends the tutorial's steps; with the window already
// closed it does nothing.
void StrengThenContent::EndDrag() {
    if (IGuideSteps* guide = Guide())
        guide->GuideStepEnd();
}

}  // namespace glintora
