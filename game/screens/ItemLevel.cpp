/*
 * Shows one level button in the stage list and takes the player into that level, through an advert
 * where one applies. SetData stores the level and its type, picks the sprites and calls
 * RefrenshData, which derives the lock, stars and visibility from the player's record. A click
 * passes the network check and then branches by type in EnterLevel. Paths that open the level end
 * in OpenAndHideList. Advert reports are dispatched to the main thread before they touch the
 * record or the UI.
 */
#include "game/screens/ItemLevel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"
#include "game/core/Tool.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using ZorvelSDK::SDKCustomEventName;
using ZorvelSDK::ZorvelApp;

namespace {

void Report(const engine::Status& status, const char* what) {
    if (!status)
        engine::Log::error(std::string("ItemLevel ") + what + ": " + status.error().message);
}

// A failed query is logged and counts as not ready, so callers need only the one false case.
bool Ready(const engine::Result<bool>& ready, const char* what) {
    if (!ready) {
        engine::Log::error(std::string("ItemLevel ") + what + ": " + ready.error().message);
        return false;
    }
    return ready.value();
}

// A failed lookup gives an empty string, so a caption loses its word but keeps its number.
std::string Text(double id) {
    auto text = Tool::GetLanguageStr(id);
    return text ? text.value() : std::string();
}

std::string Replace(std::string text, std::string_view what, const std::string& with) {
    // Replaces the first occurrence only; text without the placeholder comes back unchanged.
    if (auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

void StopMusic() {
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->StopBGM();
}

// What every watched advert leaves behind, on the main thread.
void AfterAdvert() {
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->PlayBGM();
    PlayerData& record = DataManager::Instance().playerData;
    // Changes the record in memory without saving it; UnlockByAdvert saves after calling this.
    record.SuccessiveNoAdsStages = 0;
    record.ShowAdsTotalTimes += 1;
    if (UIManager* manager = UIManager::Instance())
        manager->levelStartTime = Tool::GetDateTimeNow();
}

// The picture number of `level` under `type` (the level id itself when its
// table has no row).
double PictureOf(double level, LevelType type) {
    switch (type) {
        case LevelType::Normal:
            if (const double* picture = DataManager::Instance().levelConfigs.Find(level))
                return *picture;
            break;
        case LevelType::Strengthen:
            if (const auto* row = StrengthenConfig::list().Find(level))
                return row->Level;
            break;
        case LevelType::Special:
            if (const auto* row = SpecialLevelConfig::list().Find(level))
                return row->Level;
            break;
    }
    return level;
}

// "Int-x-y" for the level played before this entry.
std::string InterstitialKey(double pictureY) {
    const UIManager* manager = UIManager::Instance();
    const double before = manager ? manager->curLevel : 0;
    std::string key =
        Replace(SDKCustomEventName::StageInterstitialAd, "x", Tool::NumberFormat(before));
    return Replace(key, "y", engine::toDotNetString(pictureY));
}

}  // namespace

// A child that is not found leaves its handle null, and the later code checks each handle before
// using it.
void ItemLevel::awake() {
    btnSelf = gameObject().getComponent<engine::Button>();
    imgSelf = gameObject().getComponent<engine::Image>();
    if (engine::GameObject* o = gameObject().find("imgLock"))
        imgLock = o->getComponent<engine::Image>();
    if (engine::GameObject* o = gameObject().find("txtLevel"))
        txtLevel = o->getComponent<engine::Text>();
    if (engine::GameObject* o = gameObject().find("trsBgStars")) {
        trsBgStars = &o->transform();
        for (std::size_t i = 0; i < o->childCount(); ++i)
            if (o->child(i).childCount())
                stars.emplace_back(&o->child(i).child(0));
    }
    if (btnSelf)
        btnSelf->onClick.add(this, &ItemLevel::OnClick);
}

double ItemLevel::Picture() const {
    return PictureOf(level, levelType);
}

bool ItemLevel::Unlocked() const {
    const PlayerData& record = DataManager::Instance().playerData;
    // Normal levels open in order up to a highest number, while the other kinds are unlocked one
    // by one. With a highest level of 12, normal levels up to 12 are open, but Strengthen level 5
    // is open only if 5 itself is in its list.
    switch (levelType) {
        case LevelType::Normal:
            return level <= record.UnlockHightestFindItemsLevel;
        case LevelType::Strengthen:
            return record.UnlockHightestStrengthenLevels.Contains(level);
        case LevelType::Special:
            return record.UnlockHightestSpecialLevels.Contains(level);
    }
    return false;
}

void ItemLevel::SetData(double lv, LevelType type,
                        const std::shared_ptr<const engine::SpriteAtlas>& atlas) {
    // Both fields must be set before Picture() is called, since it looks up this level in the
    // table of this type.
    level = lv;
    levelType = type;
    const std::string n = engine::toDotNetString(Picture());
    // Sprite names are prefix, picture number and state: picture 7 of a Strengthen level uses
    // "St7.1" normally and "St7.2" when disabled, while a normal level uses "7.1" and "7.2".
    const char* prefix = type == LevelType::Strengthen ? "St"
                         : type == LevelType::Special  ? "A"
                                                       : "";
    if (atlas) {
        if (auto sprite = atlas->getSprite(prefix + n + ".1"); sprite && imgSelf)
            imgSelf->sprite = *sprite;
        if (auto mark = atlas->getSprite(type == LevelType::Normal ? "Lock" : "Ad");
            mark && imgLock) {
            imgLock->sprite = *mark;
            imgLock->setNativeSize();
        }
        if (auto disabled = atlas->getSprite(prefix + n + ".2"); disabled && btnSelf) {
            btnSelf->transition = engine::Button::Transition::SpriteSwap;
            // The pressed sprite is cleared so that the swap has a picture for the disabled state
            // only.
            btnSelf->pressedSprite = {};
            btnSelf->hasPressedSprite = false;
            btnSelf->disabledSprite = *disabled;
            btnSelf->hasDisabledSprite = true;
        }
    }
    if (imgLock) {
        const float s = type == LevelType::Normal ? 1.0f : 1.5f;
        imgLock->transform().setLocalScale({s, s, 1});
    }
    RefrenshData();
}

// Reads the record afresh and leaves the sprites alone, so it can be called again whenever
// progress or the shown mode changes.
void ItemLevel::RefrenshData() {
    const DataManager& data = DataManager::Instance();
    const UIManager* manager = UIManager::Instance();
    const LevelType shown = manager ? manager->curLevelType : LevelType::Normal;
    const bool unlocked = Unlocked();
    // Starts with the normal table; the two checks below replace it for the other kinds, and
    // Special also changes the caption.
    const Dictionary<double, int>* starMap = &data.levelStarsConfig;
    double caption = kLevelText;
    if (levelType == LevelType::Strengthen)
        starMap = &data.strengthenLevelStarsConfig;
    if (levelType == LevelType::Special) {
        starMap = &data.specialLevelStarsConfig;
        caption = kSpecialText;
    }
    if (txtLevel)
        txtLevel->text = Text(caption) + " " + engine::toDotNetString(level);
    // A locked Strengthen or Special level stays clickable, because its click is what offers the
    // unlocking advert. Only a locked normal level is disabled.
    if (btnSelf)
        btnSelf->setInteractable(levelType != LevelType::Normal || unlocked);
    if (imgLock)
        imgLock->gameObject().setActive(!unlocked);
    // Special levels are shown in Special mode only: the list has buttons of
    // every kind, and any other mode would mix them into its own levels.
    gameObject().setActive(levelType == shown);
    if (trsBgStars)
        trsBgStars->gameObject().setActive(levelType != LevelType::Normal || unlocked);
    const int* earned = starMap->Find(level);
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i])
            stars[i]->setActive(earned && static_cast<int>(i) < *earned);
}

void ItemLevel::OnClick() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    if (manager->CheckNetWork()) {
        EnterLevel(level);
        return;
    }
    // The callback may run after this button is gone, so it holds a checked handle. The id is
    // copied, so the retry enters the level that was clicked even if SetData has since given the
    // button another.
    engine::Handle<ItemLevel> self(this);
    const double id = level;
    manager->OpenUINoNetwork([self, id] {
        if (self)
            self->EnterLevel(id);
    });
}

void ItemLevel::OpenAndHideList(double levelId) {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    (void)manager->OpenLevel(levelId, levelType);  // failures are logged there
    manager->CloseUI(UIName::UIStageList, false);
}

void ItemLevel::EnterLevel(double levelId) {
    switch (levelType) {
        case LevelType::Normal:
            EnterNormal(levelId);
            break;
        case LevelType::Strengthen:
            EnterStrengthen(levelId);
            break;
        case LevelType::Special:
            EnterSpecial(levelId);
            break;
    }
}

// The advert does not hold up the entry: the level opens straight after the request, and the close
// report only runs AfterAdvert.
void ItemLevel::EnterNormal(double levelId) {
    PlayerData& record = DataManager::Instance().playerData;
    const std::string placement = Tool::NumberFormat(levelId) + "L" +
                                  engine::toDotNetString(PictureOf(levelId, LevelType::Normal));
    if (!record.isVip) {
        // The first entry of a player without VIP uses up this flag instead of showing an advert,
        // and readiness is not even asked. VIP entries leave the flag as it is.
        if (record.IsFirstIntoFindItems) {
            record.IsFirstIntoFindItems = false;
        } else if (Ready(ZorvelApp::InterstitialIsReady(SDKCustomEventName::StageInterstitialReady +
                                                        placement),
                         "interstitial")) {
            StopMusic();
            const UIManager* manager = UIManager::Instance();
            const double before = manager ? manager->curLevel : 0;
            auto listener = ZorvelSDK::OnIntersListener::Create(
                [] { EventManager::Dispatch([] { AfterAdvert(); }); });
            Report(ZorvelApp::ShowInterstitialAd(
                       InterstitialKey(PictureOf(before, LevelType::Normal)), listener),
                   "interstitial");
        }
    }
    OpenAndHideList(levelId);
}

// Has three outcomes: a locked level goes to the rewarded advert, an unlocked one opens at once
// for VIP or when no advert is ready, and otherwise opening waits for the advert or the fallback.
void ItemLevel::EnterStrengthen(double levelId) {
    const PlayerData& record = DataManager::Instance().playerData;
    const std::string placement =
        Tool::NumberFormat(levelId) + "L" + engine::toDotNetString(PictureOf(levelId, levelType));
    if (!record.UnlockHightestStrengthenLevels.Contains(levelId)) {
        UnlockByAdvert(levelId, Replace(SDKCustomEventName::StrengthenlevelAD, "X", placement),
                       true);
        return;
    }
    const std::string key = SDKCustomEventName::StageInterstitialReady + placement;
    if (record.isVip || !Ready(ZorvelApp::InterstitialIsReady(key), "interstitial")) {
        OpenAndHideList(levelId);
        return;
    }
    Report(ZorvelApp::CustomEvent(key, "1"), "event");
    StopMusic();
    // One attempt: whichever comes first of the advert's close and the
    // 4-second fallback opens the level; the other finds it complete.
    auto complete = std::make_shared<bool>(false);
    engine::Handle<ItemLevel> self(this);
    // Copied into both the timer and the listener; the copies share one flag through `complete`.
    // If the button is gone, the notice is still closed but no level is opened.
    const auto finish = [self, complete, levelId] {
        if (*complete)
            return;
        *complete = true;
        if (UIManager* manager = UIManager::Instance())
            manager->CloseUI(UIName::UIInterstitialAdsTip, false);
        if (self)
            self->OpenAndHideList(levelId);
    };
    TweenExt::DoDelay(transform(), kAdvertNoticeDelay).onComplete([complete] {
        if (*complete)
            return;
        if (UIManager* manager = UIManager::Instance())
            (void)manager->OpenUI(UIName::UIInterstitialAdsTip, true);
    });
    TweenExt::DoDelay(transform(), kAdvertFallback).onComplete(finish);
    auto listener = ZorvelSDK::OnIntersListener::Create([finish] {
        EventManager::Dispatch([finish] {
            // Runs for a late close too. If the fallback opens the level at 4 seconds and the
            // advert closes at 30, the music, counters and start time are still updated, and
            // finish then returns at once.
            AfterAdvert();
            finish();
        });
    });
    Report(ZorvelApp::ShowInterstitialAd(key, listener), "interstitial");
}

// Unlike a Strengthen level, an unlocked Special level does not wait for its interstitial: it is
// requested and the level opens right away.
void ItemLevel::EnterSpecial(double levelId) {
    const PlayerData& record = DataManager::Instance().playerData;
    const double picture = PictureOf(levelId, levelType);
    const std::string placement =
        Tool::NumberFormat(levelId) + "L" + engine::toDotNetString(picture);
    if (!record.UnlockHightestSpecialLevels.Contains(levelId)) {
        // Readiness is checked here, under its own key, because UnlockByAdvert checks it for
        // Strengthen levels only. Without an advert the click ends with no toast.
        if (!Ready(ZorvelApp::RewardAdIsReady(
                       Replace(SDKCustomEventName::SpeciallevelADReady, "X", placement)),
                   "rewarded"))
            return;
        UnlockByAdvert(levelId, Replace(SDKCustomEventName::SpeciallevelAD, "X", placement), false);
        return;
    }
    const std::string key = InterstitialKey(picture);
    if (!record.isVip && Ready(ZorvelApp::InterstitialIsReady(key), "interstitial")) {
        Report(ZorvelApp::CustomEvent(key, "1"), "event");
        StopMusic();
        auto listener = ZorvelSDK::OnIntersListener::Create(
            [] { EventManager::Dispatch([] { AfterAdvert(); }); });
        Report(ZorvelApp::ShowInterstitialAd(key, listener), "interstitial");
    }
    OpenAndHideList(levelId);
}

// The `strengthen` flag decides two things: whether readiness is checked here, with a toast on
// failure, and which unlock list receives the level.
void ItemLevel::UnlockByAdvert(double levelId, const std::string& key, bool strengthen) {
    if (strengthen && !Ready(ZorvelApp::RewardAdIsReady(key), "rewarded")) {
        if (UIManager* manager = UIManager::Instance())
            Report(manager->ShowTips(Text(kNoAdvertText), 1), "toast");
        return;
    }
    Report(ZorvelApp::CustomEvent(key, "1"), "event");
    StopMusic();
    engine::Handle<ItemLevel> self(this);
    // The unlock happens only in the reward report, so an advert that brings no such report leaves
    // the level locked. The reported amount is not used.
    auto listener = ZorvelSDK::OnRewardListener::Create([self, levelId, strengthen](double) {
        EventManager::Dispatch([self, levelId, strengthen] {
            AfterAdvert();
            PlayerData& record = DataManager::Instance().playerData;
            List<double>& unlocked = strengthen ? record.UnlockHightestStrengthenLevels
                                                : record.UnlockHightestSpecialLevels;
            // Only opening the level depends on the button. If it has been destroyed meanwhile,
            // the unlock below is still recorded and saved.
            if (self)
                self->OpenAndHideList(levelId);
            // Keeps the list free of duplicates if the same level is rewarded twice.
            if (!unlocked.Contains(levelId))
                unlocked.Add(levelId);
            // Saved last, so the file holds both the new unlock and the counters changed by
            // AfterAdvert.
            Report(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record), "save");
        });
    });
    Report(ZorvelApp::ShowRewardVideoAd(key, listener), "rewarded");
}

}  // namespace glintora
