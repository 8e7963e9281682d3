#include "game/finditems/FindItemsContent.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Tweens.h"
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
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/SDKEventNames.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/ChildFinder.h"
#include "game/shell/IGuideSteps.h"
#include "game/shell/ILevelTips.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using engine::Vector3;
using ZorvelSDK::SDKCustomEventName;
using ZorvelSDK::SDKEventNames;
using ZorvelSDK::ZorvelApp;

namespace {

// The picture number of the open level, as the analytics names carry it
// (the level number itself when the level has no picture).
double PictureOfCurrentLevel(const UIManager& ui) {
    const double* picture = DataManager::Instance().levelConfigs.Find(ui.curLevel);
    return picture ? *picture : ui.curLevel;
}

void SendEvent(const std::string& name) {
    engine::Log::errorIfFailed(ZorvelApp::CustomEvent(name, engine::Application::version()),
                               "custom event");
}

}  // namespace

float FindItemsContent::StripShift(float wanted) const {
    const engine::RectTransform& strip = *trsFindItemsGrid;
    const engine::GameObject* parent = strip.gameObject().parent();
    if (!parent)
        return wanted;
    Vector3 content[4], view[4];
    strip.getWorldCorners(content);
    parent->transform().getWorldCorners(view);
    // Corners: bottom left, top left, top right, bottom right.
    const float most = view[0].x - content[0].x;   // the strip's left end at the view's left
    const float least = view[3].x - content[3].x;  // its right end at the view's right
    if (least > most)
        return 0;  // the whole strip fits the view
    return std::clamp(wanted, least, most);
}

void FindItemsContent::visitFields(engine::FieldVisitor& v) {
    v.field("MaxScale", MaxScale);
    v.field("MinScale", MinScale);
}

void FindItemsContent::awake() {
    const engine::GameObject* screen = gameObject().parent();
    ChildFinder find(gameObject(),
                     (screen ? screen->name() : gameObject().name()) + " FindItemsContent");
    find.Required("mask", rectMask)
        .Required("mask", itemDrags)
        .Required("mask/BG", _t)
        .Required("mask/BG/trsItemInFindGrid", trsItemInFindGrid)
        .Required("SrollRectFindItems/Viewport/trsFindItemsGrid", trsFindItemsGrid);
    if (!find.Ok())
        return;
    const engine::GameObject& items = trsItemInFindGrid->gameObject();
    for (std::size_t i = 0; i < items.childCount(); ++i) {
        itemInFinds.emplace_back(items.child(i).getComponent<ItemInFind>());
        needFoundIds.push_back(static_cast<int>(i));
    }
    const engine::GameObject& entries = trsFindItemsGrid->gameObject();
    for (std::size_t i = 0; i < entries.childCount(); ++i)
        itemNeedFounds.emplace_back(entries.child(i).getComponent<ItemNeedFound>());
    // Object i is found into entry i: a picture whose lists do not pair up
    // cannot be played (a find would have no slot to fly to).
    const bool complete = std::all_of(itemInFinds.begin(), itemInFinds.end(),
                                      [](const auto& h) { return bool(h); }) &&
                          std::all_of(itemNeedFounds.begin(), itemNeedFounds.end(),
                                      [](const auto& h) { return bool(h); });
    if (!complete || itemInFinds.size() != itemNeedFounds.size() || itemInFinds.empty()) {
        engine::Log::error(gameObject().path() + ": FindItemsContent needs one ItemInFind per " +
                           "child of mask/BG/trsItemInFindGrid paired with one ItemNeedFound " +
                           "per child of the strip (" + std::to_string(itemInFinds.size()) +
                           " objects, " + std::to_string(itemNeedFounds.size()) + " entries)");
        return;
    }
    ready_ = true;
}

void FindItemsContent::start() {
    if (!ready_)
        return;
    EventManager::AddEvent(EventName::FindItemsTips, this, &FindItemsContent::ShowTips);
    EventManager::AddEvent(EventName::GuideBgScale, this, &FindItemsContent::GuideBgDoScale);
    subscribed_ = true;
    for (std::size_t i = 0; i < itemInFinds.size(); ++i) {
        engine::Handle<FindItemsContent> self(this);
        const int id = static_cast<int>(i);
        itemInFinds[i]->SetTarget(id, itemNeedFounds[i].get(),
                                  engine::Delegate<void(bool)>([self, id](bool isComplete) {
                                      if (self)
                                          self->MoveComplete(id, isComplete);
                                  }),
                                  1);
    }
    pinch_._t = _t;
    itemDrags->SetClick(engine::Delegate<void(Vector3)>(this, &FindItemsContent::OnClick));
    // A drag that began on a findable object reaches the picture, but its
    // pointer up goes to the object: without this the next plain tap would
    // be taken for the end of that drag and never judged.
    itemDrags->SetPointerDown(
        engine::Delegate<void(ItemDrags::PointerEvent)>(this, &FindItemsContent::OnPointerDown));
    itemDrags->SetPointerDown(
        1, engine::Delegate<void(int, Vector3)>(this, &FindItemsContent::OnBeginDrag));
    itemDrags->SetDragNoMove(1,
                             engine::Delegate<void(int, Vector3)>(this, &FindItemsContent::Drag));
    itemDrags->SetPointerUp(
        1, engine::Delegate<void(int, Vector3)>(this, &FindItemsContent::OnEndDrag));
    if (!DataManager::Instance().playerData.IsFinishGuide) {
        if (UIManager* ui = UIManager::Instance())
            engine::Log::errorIfFailed(ui->OpenUI(UIName::UIGuide, true), "open the tutorial");
    }
}

void FindItemsContent::onDestroy() {
    if (subscribed_) {
        EventManager::RemoveEvent(EventName::FindItemsTips, this, &FindItemsContent::ShowTips);
        EventManager::RemoveEvent(EventName::GuideBgScale, this, &FindItemsContent::GuideBgDoScale);
    }
    if (_t)
        engine::Tweens::kill(_t.get());
    if (trsFindItemsGrid)
        engine::Tweens::kill(trsFindItemsGrid.get());
}

void FindItemsContent::update() {
    if (ready_)
        CheckMovingForMobile();
}

bool FindItemsContent::LevelPaused() const {
    const UIBase* screen = gameObject().getComponentInParent<UIBase>();
    return screen && screen->canvasGroup && !screen->canvasGroup->blocksRaycasts;
}

void FindItemsContent::CheckMovingForMobile() {
    pinch_.MaxScale = MaxScale;
    pinch_.MinScale = MinScale;
    if (LevelPaused()) {
        // No touches reach a paused level: a pinch ends here, and one still
        // held when the level resumes starts afresh from the picture's scale.
        pinch_._priorInputCount = 0;
        isScaleChange = false;
        return;
    }
    isScaleChange = pinch_.CheckMovingForMobile(rectMask.get());
    if (pinch_._priorInputCount >= 2)
        twoFingerGesture_ = true;
    else if (pinch_._priorInputCount == 0)
        twoFingerGesture_ = false;
}

engine::Vector2 FindItemsContent::ScreenToAnchorPosition(engine::Vector2 pos,
                                                         const engine::RectTransform& rT) {
    return PinchProcedure::ScreenToAnchorPosition(pos, rT);
}

void FindItemsContent::OnPointerDown(engine::PointerEventData&) {
    isDraged = false;
}

void FindItemsContent::OnBeginDrag(int, Vector3 pos) {
    lastPos = pos;
    isDraged = false;
}

void FindItemsContent::Drag(int, Vector3) {
    isDraged = true;
}

void FindItemsContent::OnEndDrag(int, Vector3) {
    isDraged = false;
}

void FindItemsContent::OnClick(Vector3 pos) {
    if ((isDraged && pos != lastPos) || isScaleChange || twoFingerGesture_)
        return;  // a pan or a pinch, not a tap
    if (UIManager* ui = UIManager::Instance())
        ui->GetImgWrong(pos);
}

void FindItemsContent::MoveComplete(int i, bool isComplete) {
    if (isComplete)
        Arrived(i);
    else
        Started(i);
}

void FindItemsContent::Started(int i) {
    UIManager* ui = UIManager::Instance();
    if (ui)
        SendEvent(SDKEventNames::ItemFound(PictureOfCurrentLevel(*ui), i + 1));
    ItemInFind& item = *itemInFinds[static_cast<std::size_t>(i)];
    // Above the picture and outside its mask while it flies.
    item.gameObject().setParent(&gameObject(), true);
    // Bring the slot into view when it lies off the screen: the strip moves
    // so that the slot comes to the middle, or as near as the strip's ends
    // allow (the flight aims at where the slot is when the circle ends).
    ItemNeedFound& entry = *itemNeedFounds[static_cast<std::size_t>(i)];
    const float x = entry.iconPos().x;
    const int half = engine::Screen::width() / 2;
    if (x > static_cast<float>(half) || x < -static_cast<float>(half)) {
        engine::RectTransform& strip = *trsFindItemsGrid;
        engine::Tweens::moveX(strip, strip.position().x + StripShift(-x), kStripMoveTime);
    }
    if (ui && ui->GetUIActive(UIName::UIGuide)) {
        ui->DestroyUI(UIName::UIGuide);
        PlayerData& record = DataManager::Instance().playerData;
        record.IsFinishGuide = true;
        engine::Log::errorIfFailed(
            Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record),
            "save the player record");
    }
}

void FindItemsContent::Arrived(int i) {
    needFoundIds.erase(std::remove(needFoundIds.begin(), needFoundIds.end(), i),
                       needFoundIds.end());
    foundIds.push_back(i);
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->curLvFoundCount = static_cast<float>(foundIds.size());
        // Exact crossings: with equal thresholds the count goes straight to 2.
        if (ui->curLvFoundCount == ui->curLvStarOneCount)
            ui->curStarCount = 1;
        if (ui->curLvFoundCount == ui->curLvStarTwoCount)
            ui->curStarCount = 2;
    }
    engine::Handle<FindItemsContent> self(this);
    engine::Log::errorIfFailed(EventManager::DispatchEvent(EventName::FoundItem), "FoundItem");
    if (!self)
        return;
    itemNeedFounds[static_cast<std::size_t>(i)]->OnFound();
    ItemInFind& item = *itemInFinds[static_cast<std::size_t>(i)];
    item.gameObject().setParent(&trsItemInFindGrid->gameObject(), true);
    // Back at its own place among its siblings: child i again.
    item.gameObject().setSiblingIndex(i);
    item.InitSelf();
    if (needFoundIds.empty() && ui) {
        ui->curStarCount = 3;
        ui->GetLevelPass();
    }
}

void FindItemsContent::ShowTips() {
    UIManager* ui = UIManager::Instance();
    if (!ready_ || !ui)
        return;
    SendEvent(SDKEventNames::Stage(SDKCustomEventName::StageUseTips, ui->curLevel,
                                   PictureOfCurrentLevel(*ui)));
    if (!uiLevelTips) {
        auto window = ui->GetUIComponent(UIName::UILevelTips, true);
        if (!window) {
            engine::Log::error("FindItemsContent: " + window.error().message);
            return;
        }
        uiLevelTips = window.value();
    } else {
        uiLevelTips->gameObject().setActive(true);
    }
    if (needFoundIds.empty())
        return;
    auto* tips = dynamic_cast<ILevelTips*>(uiLevelTips.get());
    if (!tips) {
        engine::Log::error("FindItemsContent: the UILevelTips window has no spotlight");
        return;
    }
    tips->SetTarget(itemInFinds[static_cast<std::size_t>(needFoundIds.front())]->imgSelf.get());
}

void FindItemsContent::GuideBgDoScale() {
    if (!ready_ || !UIManager::Instance())
        return;
    engine::RectTransform& picture = *_t;
    engine::Tweens::kill(&picture);
    engine::Handle<FindItemsContent> self(this);
    engine::Tweens::sequence()
        .append(engine::Tweens::scale(picture, kGuideScale, kGuideZoomTime))
        .append(engine::Tweens::scale(picture, MinScale, kGuideZoomTime))
        .append(engine::Tweens::scale(picture, kGuideScale, kGuideZoomTime))
        .append(engine::Tweens::scale(picture, MinScale, kGuideZoomTime))
        .onComplete([self] {
            // The first step's pinch caption stays up while the zoom runs;
            // what to find comes after it, not on top of it.
            if (self)
                self->GuideShowFirst();
        });
}

void FindItemsContent::GuideShowFirst() {
    UIManager* ui = UIManager::Instance();
    if (!ui || itemNeedFounds.empty() || itemInFinds.empty())
        return;
    auto window = ui->GetUIComponent(UIName::UIGuide, true);
    if (!window) {
        engine::Log::error("FindItemsContent: " + window.error().message);
        return;
    }
    auto* guide = dynamic_cast<IGuideSteps*>(window.value());
    if (!guide) {
        engine::Log::error("FindItemsContent: the UIGuide window has no tutorial steps");
        return;
    }
    engine::Handle<FindItemsContent> self(this);
    engine::Handle<UIBase> guideWindow(window.value());
    // The spotlight goes on the entry's icon, the object to look for: the
    // check mark sits at the icon's lower right, so a hole centred on it
    // would fall off the icon.
    guide->GuideStepTwo(itemNeedFounds.front()->imgIcon.get(),
                        engine::Delegate<void()>([self, guideWindow] {
                            auto* steps = dynamic_cast<IGuideSteps*>(guideWindow.get());
                            if (self && steps)
                                steps->GuideStepThree(self->itemInFinds.front()->imgSelf.get());
                        }));
}

}  // namespace glintora
