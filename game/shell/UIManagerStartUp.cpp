// UIManager: start-up, the per-frame work and the back key.

#include <iterator>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/AudioController.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/FindItemsConfig.h"
#include "game/core/GetSystemLanguageWrapper.h"
#include "game/core/Language.h"
#include "game/core/LocalSaves.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"
#include "game/core/Tool.h"
#include "game/sdk/SDKCallbackListener.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/ZorvelApp.h"
#include "game/server/Network.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using ZorvelSDK::EventValue;
using ZorvelSDK::SDKCustomEventName;
using ZorvelSDK::ZorvelApp;

namespace {

template <class T>
void Save(const std::string& path, const T& value) {
    engine::Log::errorIfFailed(Tool::UniversalSaveDataByBF(path, value), "save");
}

// A star map (level -> stars) of one table: the saved one when it holds at
// least one entry, otherwise every key of the table at 0, written at once.
template <class Table>
Dictionary<double, int> StarMap(const std::string& path, const Table& table) {
    if (auto saved = LocalSaves::Load<Dictionary<double, int>>(path); saved && saved->Count() > 0)
        return std::move(*saved);
    Dictionary<double, int> stars;
    for (const auto& [key, row] : table)
        stars.Set(key, 0);
    Save(path, stars);
    return stars;
}

Dictionary<double, double> LevelMapFromTable() {
    Dictionary<double, double> levels;
    for (const auto& [key, row] : FindItemsConfig::list())
        levels.Set(key, row.Level);
    return levels;
}

}  // namespace

void UIManager::awake() {
    // The SDK tells the install's attribution once it knows it; the answer
    // may come at any time, on the SDK's thread.
    auto listener = ZorvelSDK::SDKCallbackListener::Create(
        ZorvelSDK::SDKCallbackListener::ResultDelegate(&UIManager::Result));
    engine::Log::errorIfFailed(ZorvelApp::GetInitState(listener), "attribution");
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIManager::ApplyLanguage);
}

void UIManager::start() {
    DataManager& data = DataManager::Instance();
    // 1. Screen size.
    data.CurPhoneCanvasPos = {static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    ScreenWidth = 1080;
    ScreenHeight = 1920;
    // 2. The level pictures among the resources.
    if (auto local = Tool::GetLocalLevel()) {
        data.localLevel.Clear();
        for (double picture : local.value())
            data.localLevel.Add(picture);
    } else {
        engine::Log::error("local levels: " + local.error().message);
    }
    // 3. The server client (and with it the framework host object); no
    // request is sent.
    Net();
    LocalSaves::RemoveStaleTemporaries();
    // 4. The player record.
    LoadPlayer();
    // 5. Audio.
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->ApplyPlayerVolumes(data.playerData);
    // 6. The level map; 7-9. the star maps.
    LoadLevelMaps();
    LoadStarMaps();
    // 10. A new version of the game may bring new pictures.
    UpgradeVersion();
    // 11.
    engine::Log::errorIfFailed(EventManager::DispatchEvent(EventName::OnLanguageChange),
                               "OnLanguageChange");
    // 12. The levels where a hint was used.
    LoadTipsLevels();
}

void UIManager::LoadPlayer() {
    auto loaded = LocalSaves::Load<PlayerData>(DataPath::PlayerDataFilePath());
    if (loaded)
        ReturningPlayer(std::move(*loaded));
    else
        NewPlayer();
}

void UIManager::NewPlayer() {
    DataManager& data = DataManager::Instance();
    data.playerData = PlayerData{};
    PlayerData& record = data.playerData;
    record.curLanguage =
        static_cast<int>(LanguageForLocale(GetSystemLanguageWrapper::GetSystemLanguage_STCN()));
    ApplyLanguage();
    for (const auto& [key, row] : FindItemsConfig::list())
        data.levelConfigs.Set(key, row.Level);
    if (record.EnterHightestFindItemsLevel <= 0)
        engine::Log::errorIfFailed(ZorvelApp::LevelEvent("0", EventValue::ENTER), "level event");
    record.isFirstLogin = false;
    curLevel = record.UnlockHightestLevel;
    if (record.PassHighestLevel <= 0)
        engine::Log::errorIfFailed(ZorvelApp::LevelEvent("0", EventValue::PASS), "level event");
    (void)OpenUI(UIName::UIMain, false);  // a missing window is logged there
    GoIntoPlay();
    engine::Log::errorIfFailed(EventManager::DispatchEvent(EventName::OnLanguageChange),
                               "OnLanguageChange");
    engine::Log::errorIfFailed(
        ZorvelApp::CustomEvent(SDKCustomEventName::AutoLanguage, LanguageName(record.curLanguage)),
        "custom event");
    engine::Log::errorIfFailed(
        ZorvelApp::CustomEvent(SDKCustomEventName::OpenGame, engine::Application::version()),
        "custom event");
}

void UIManager::ReturningPlayer(PlayerData loaded) {
    DataManager& data = DataManager::Instance();
    data.playerData = std::move(loaded);
    PlayerData& record = data.playerData;
    // A grand prize not won in time starts over.
    if (!record.IsGotGrandPrize && record.GrandPrizeEndTime < Tool::GetDateTimeNow() &&
        data.GrandPrizeStage > static_cast<float>(record.GrandPrizePassStage)) {
        record.GrandPrizeEndTime = 0;
        record.GrandPrizePassStage = 0;
    }
    if (record.EnterHightestFindItemsLevel <= 0)
        engine::Log::errorIfFailed(ZorvelApp::LevelEvent("0", EventValue::ENTER), "level event");
}

void UIManager::GoIntoPlay() {
    // Normal level `curLevel` with the heads-up display; the home window is
    // hidden only once the level is there, so a game without its level
    // screens still shows something to tap.
    curLevelType = LevelType::Normal;
    engine::Status opened = OpenLevel(curLevel, LevelType::Normal);
    if (opened && GetUIIsOpened(GetUILevelName(curLevel)))
        CloseUI(UIName::UIHome, false);
}

void UIManager::LoadLevelMaps() {
    DataManager& data = DataManager::Instance();
    const std::string path = DataPath::LevelConfigFilePath();
    if (auto saved = LocalSaves::Load<Dictionary<double, double>>(path);
        saved && saved->Count() > 0) {
        data.levelConfigs = std::move(*saved);
        return;
    }
    data.levelConfigs = LevelMapFromTable();
    Save(path, data.levelConfigs);
    if (FirstLoginIntoGame) {
        curLevel = data.playerData.UnlockHightestLevel;
        GoIntoPlay();
        (void)OpenUI(UIName::UIMain, false);  // a missing window is logged there
    }
}

void UIManager::LoadStarMaps() {
    DataManager& data = DataManager::Instance();
    data.levelStarsConfig = StarMap(DataPath::LevelStarConfigFilePath(), FindItemsConfig::list());
    data.specialLevelStarsConfig =
        StarMap(DataPath::SpecialLevelStarsConfigFilePath(), SpecialLevelConfig::list());
    data.strengthenLevelStarsConfig =
        StarMap(DataPath::StrengthenLevelStarsConfigFilePath(), StrengthenConfig::list());
}

void UIManager::UpgradeVersion() {
    PlayerData& record = DataManager::Instance().playerData;
    const std::string version = engine::Application::version();
    if (record.version == version)
        return;
    record.version = version;
    AddLocalLevel();
    Save(DataPath::PlayerDataFilePath(), record);
}

void UIManager::LoadTipsLevels() {
    DataManager& data = DataManager::Instance();
    auto saved = LocalSaves::Load<List<double>>(DataPath::TipsLevelFilePath());
    data.useTipLevel = saved && saved->Count() > 0 ? std::move(*saved) : List<double>{};
}

void UIManager::AddLocalLevel() {
    DataManager& data = DataManager::Instance();
    Dictionary<double, double>& levels = data.levelConfigs;
    if (levels.Count() >= data.localLevel.Count())
        return;
    for (int i = 0; i < data.localLevel.Count(); ++i) {
        const double picture = data.localLevel[i];
        bool known = false;
        for (const auto& entry : levels)
            known = known || entry.value == picture;
        if (!known)
            levels.Set(levels.Count() + 1, picture);
    }
    Save(DataPath::LevelConfigFilePath(), levels);
}

void UIManager::ApplyLanguage() {
    // Texts without a language of their own pick their fonts by the
    // player's language.
    engine::Text::setDefaultLanguage(DataManager::Instance().playerData.curLanguage);
}

void UIManager::update() {
    if (!audioController)
        audioController = AudioController::Started;
    EventManager::MainThreadCall();
    timeCD += engine::Time::deltaTime();
    if (timeCD >= 1)
        timeCD -= 1;
    BackKey();
}

void UIManager::BackKey() {
    // The engine clock rather than the game's: a paused game still quits.
    const double now = engine::Time::unscaledTime();
    if (engine::Input::getKeyDown(engine::KeyCode::Escape)) {
        if (IsTiming) {
            engine::Application::quit();
            return;
        }
        CountDown = static_cast<float>(now);
        IsTiming = true;
        return;
    }
    if (IsTiming && now - CountDown > kBackKeyWindow) {
        CountDown = 0;
        IsTiming = false;
    }
}

ZorvelFW::Network& UIManager::Net() {
    if (!network)
        network = &ZorvelFW::Network::instance();
    return *network;
}

}  // namespace glintora
