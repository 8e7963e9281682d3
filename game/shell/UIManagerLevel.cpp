// UIManager: level control (open, name, destroy, wrong taps, pass, pause).

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UITweens.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/FindItemsConfig.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"
#include "game/core/Tool.h"
#include "game/sdk/SDKCustomEventName.h"
#include "game/sdk/SDKEventNames.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/IFindableItem.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using engine::GameObject;
using ZorvelSDK::EventValue;
using ZorvelSDK::SDKCustomEventName;
using ZorvelSDK::SDKEventNames;
using ZorvelSDK::ZorvelApp;

namespace {

// Announces an event by name and logs a failed dispatch under that name. Callers get no result, so
// a failure does not stop the level change or pass in progress.
void Dispatch(std::string_view name) {
    engine::Log::errorIfFailed(EventManager::DispatchEvent(name), name);
}

// The find-items row of a normal level. Levels appended from the resources
// have none: their pictures hold ten objects, so they take the thresholds of
// the table's ten-object rows (the table's literal last row, 3 / 4 / 5, would
// pass a ten-object picture at half its objects).
const Class_FindItemsConfig& FindItemsRow(double level) {
    // Static because the function returns a reference to it; a local object would be gone before
    // OpenLevel reads the thresholds.
    static const Class_FindItemsConfig appended{0, 0, 6, 9, 10};
    if (const Class_FindItemsConfig* row = FindItemsConfig::list().Find(level))
        return *row;
    return appended;
}

// Without a live AudioManager the sound is skipped, and the wrong tap or pass is still handled.
void PlaySound(SoundsEffect sound) {
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->PlayAudio(sound);
}

// Stores `stars` for `level` in `map` when better, and writes the map.
void RecordStars(Dictionary<double, int>& map, double level, int stars, const std::string& path) {
    // A level new to the map starts at 0, so the Find below has an entry to read. With 2 stars
    // stored, a pass with 1 or 2 returns early and writes nothing; a pass with 3 replaces the
    // entry and saves the whole map.
    if (!map.ContainsKey(level))
        map.Add(level, 0);
    if (*map.Find(level) >= stars)
        return;
    map.Set(level, stars);
    engine::Log::errorIfFailed(Tool::UniversalSaveDataByBF(path, map), "save stars");
}

}  // namespace

// Builds the registry name from the table's value, not from the level number: if normal level 12
// maps to picture 40, the name ends in 40. The table is chosen by curLevelType, so a level can be
// named only while its own kind is current. The empty string for an unknown level is not a name
// that level control registers, so callers find no screen and do nothing.
std::string UIManager::GetUILevelName(double level) const {
    const DataManager& data = DataManager::Instance();
    switch (curLevelType) {
        case LevelType::Strengthen:
            if (const auto* row = StrengthenConfig::list().Find(level))
                return DataPath::UIStrengThenLevel + engine::toDotNetString(row->Level);
            return {};
        case LevelType::Special:
            if (const auto* row = SpecialLevelConfig::list().Find(level))
                return DataPath::UISpecialLevel + engine::toDotNetString(row->Level);
            return {};
        case LevelType::Normal:
            if (const double* picture = data.levelConfigs.Find(level))
                return DataPath::UIFindItemsLevel + engine::toDotNetString(*picture);
            return {};
    }
    return {};
}

// Relies on curLevelType still being the kind of `level`; OpenLevel therefore calls this before it
// stores the new kind.
void UIManager::DestroyLevelUI(double level) {
    DestroyUI(GetUILevelName(level));
}

// Follows curLevelType, as GetUILevelName does. GetLevelPass compares curLevel with this count to
// tell whether a further level of the same kind exists.
int UIManager::GetCurLevelConfigCount() const {
    switch (curLevelType) {
        case LevelType::Special:
            return static_cast<int>(SpecialLevelConfig::list().Count());
        case LevelType::Strengthen:
            return static_cast<int>(StrengthenConfig::list().Count());
        case LevelType::Normal:
            break;
    }
    return DataManager::Instance().levelConfigs.Count();
}

// Runs in a fixed order: check the level, remove the old screen, reset the shared state, load the
// thresholds, create and show the new screen, then announce it. The old screen must go while
// curLevel and curLevelType still describe it, and the new screen's thresholds must be set before
// listeners of the two events at the end read them.
engine::Status UIManager::OpenLevel(double level, LevelType levelType) {
    DataManager& data = DataManager::Instance();
    PlayerData& record = data.playerData;
    // 1. Only levels of the kind's table.
    const bool known =
        levelType == LevelType::Strengthen ? StrengthenConfig::list().ContainsKey(level)
        : levelType == LevelType::Special  ? SpecialLevelConfig::list().ContainsKey(level)
        : levelType == LevelType::Normal   ? data.levelConfigs.ContainsKey(level)
                                           : false;
    // Leaves before anything changes, so the open level stays as it was. The cases below
    // dereference their table lookups without a null test and depend on this check.
    if (!known)
        return engine::Status::success();
    // 2. At most one level screen: the previous one goes (named by its own kind).
    if (curLevel != 0)
        DestroyLevelUI(curLevel);
    // 3.-4.
    if (imgCorrect)
        imgCorrect->gameObject().setActive(false);
    // An animation of the correct-tap marker left over from the previous level must not run on
    // into the new one.
    tweenerCorrect.kill();
    curLevelType = levelType;
    curLevel = level;
    curLevelFaultsTimes = 0;
    levelStartTime = Tool::GetDateTimeNow();
    const std::string version = engine::Application::version();
    // 5. The screen and the thresholds by kind.
    std::string name, folder;
    // Each name is put together exactly as in GetUILevelName. If the two differed, pausing,
    // resuming and destroying the level would no longer find its screen in the registry.
    switch (levelType) {
        case LevelType::Normal: {
            const double picture = *data.levelConfigs.Find(level);
            name = DataPath::UIFindItemsLevel + engine::toDotNetString(picture);
            folder = DataPath::FindItemsLevelPath;
            const Class_FindItemsConfig& row = FindItemsRow(level);
            curLvStarOneCount = static_cast<float>(row.start1);
            curLvStarTwoCount = static_cast<float>(row.start2);
            curLvTotalCount = static_cast<float>(row.TotalCount);
            curStarCount = 0;
            curLvFoundCount = 0;
            // Entering is reported twice, once by level number and once by picture number with an
            // "L" in front: level 12 showing picture 40 sends "12" and "L40". Levels below
            // UnlockHightestLevel send neither.
            if (record.UnlockHightestLevel <= level) {
                engine::Log::errorIfFailed(
                    ZorvelApp::LevelEvent(engine::toDotNetString(level), EventValue::ENTER),
                    "level event");
                engine::Log::errorIfFailed(
                    ZorvelApp::LevelEvent("L" + engine::toDotNetString(picture), EventValue::ENTER),
                    "level event");
            }
            // The stage event goes out only when the player gets further than before. With 11
            // recorded, opening 12 stores 12 and sends the event; opening 12 again sends nothing.
            if (record.EnterHightestFindItemsLevel < level) {
                record.EnterHightestFindItemsLevel = level;
                engine::Log::errorIfFailed(
                    ZorvelApp::CustomEvent(
                        SDKEventNames::Stage(SDKCustomEventName::StageEnter, level, picture),
                        version),
                    "custom event");
            }
            break;
        }
        case LevelType::Special: {
            engine::Log::errorIfFailed(
                ZorvelApp::CustomEvent(
                    SDKEventNames::Special(SDKCustomEventName::SpeciallevelEnter, level), version),
                "custom event");
            name = DataPath::UISpecialLevel +
                   engine::toDotNetString(SpecialLevelConfig::list().Find(level)->Level);
            folder = DataPath::SpecialLevelsPath;
            // A special level has no row of thresholds; its own progress starts
            // from nothing (its thresholds follow from its screen, below).
            curStarCount = 0;
            curLvFoundCount = 0;
            break;
        }
        case LevelType::Strengthen: {
            engine::Log::errorIfFailed(
                ZorvelApp::CustomEvent(
                    SDKEventNames::Special(SDKCustomEventName::StrengthenlevelEnter, level),
                    version),
                "custom event");
            const Class_StrengthenConfig& row = *StrengthenConfig::list().Find(level);
            name = DataPath::UIStrengThenLevel + engine::toDotNetString(row.Level);
            folder = DataPath::StrengThenLevelsPath;
            curLvStarOneCount = static_cast<float>(row.start1);
            curLvStarTwoCount = static_cast<float>(row.start2);
            curLvTotalCount = static_cast<float>(row.TotalCount);
            curStarCount = 0;
            curLvFoundCount = 0;
            break;
        }
    }
    // 6. Created once, under the main canvas.
    UIBase* screen = Registered(name);
    // Reopening the current level also comes through here, because its old screen and entry were
    // removed above; the player gets a fresh screen rather than the half-played one.
    if (!screen) {
        auto made = CreateLevel(name, folder + name);
        if (!made) {
            engine::Log::error("OpenLevel " + engine::toDotNetString(level) + ": " +
                               made.error().message);
            return made.error();
        }
        screen = made.value();
    }
    if (levelType == LevelType::Special) {
        // n objects to find: half of them (rounded up) for one star, three
        // quarters for two, all of them for three.
        const auto n = static_cast<float>(
            screen->gameObject().getComponentsInChildren<IFindableItem>(true).size());
        // The objects can be counted only now that the screen exists. As n is a float, the
        // divisions keep their fractions for ceil: 7 objects give 3.5 and 5.25, so the thresholds
        // are 4, 6 and 7; 10 objects give 5, 8 and 10.
        curLvStarOneCount = std::ceil(n / 2);
        curLvStarTwoCount = std::ceil(n * 3 / 4);
        curLvTotalCount = n;
    }
    // 7.-8.
    Dispatch(EventName::OnPlayerDataChange);
    // Listeners of OnPlayerDataChange have run by now, before the screen is activated. InitStage
    // is sent last, after the level and the heads-up display have been brought up.
    screen->gameObject().setActive(true);
    screen->gameObject().setAsLastSibling();
    // 9. The heads-up display above the level.
    if (UIBase* hud = Registered(UIName::UIMain)) {
        // Moved after the level screen, so it becomes the last child and is drawn over it.
        // OnResume lifts the pause that GetLevelPass or GetImgWrong may have left on it.
        hud->gameObject().setAsLastSibling();
        hud->gameObject().setActive(true);
        hud->OnResume();
    } else {
        (void)OpenUI(UIName::UIMain, false);  // a missing window is logged there
    }
    // 10.
    Dispatch(EventName::InitStage);
    return engine::Status::success();
}

// The counterpart of Create for level screens: the caller supplies the full resource path, while
// `name` alone is the registry key. Nothing is registered until the screen has passed both checks,
// so a failed attempt can be repeated.
engine::Result<UIBase*> UIManager::CreateLevel(const std::string& name, const std::string& path) {
    auto prefab = engine::Resources::loadPrefab(path);
    if (!prefab)
        return prefab.error();
    GameObject& object = GameObject::instantiate(*prefab.value(), &gameObject());
    object.setName(name);
    auto* ui = object.getComponent<UIBase>();
    if (!ui) {
        GameObject::destroy(&object);
        return engine::makeError("level resource '" + path + "' has no UIBase component");
    }
    if (!ui->CreateStatus().ok()) {
        GameObject::destroy(&object);
        return ui->CreateStatus().error();
    }
    uis[name] = ui;
    return ui;
}

// Zero is the value of curLevel before a level has been opened, hence the early return. A level
// whose screen failed to load or is already gone is not in the registry, and the call then does
// nothing.
void UIManager::PauseCurLevel() {
    if (curLevel <= 0)
        return;
    if (UIBase* screen = Registered(GetUILevelName(curLevel)))
        screen->OnPause();
}

void UIManager::ResumeCurLevel() {
    if (curLevel <= 0)
        return;
    if (UIBase* screen = Registered(GetUILevelName(curLevel)))
        screen->OnResume();
}

// Counts the wrong tap, then pauses the level and the heads-up display while the marker drains.
// The tween's completion is what ends the pause, so each path through here must either start that
// tween or resume directly.
void UIManager::GetImgWrong(engine::Vector3 target) {
    // 1.-2. The sound, and the marker made on first use.
    PlaySound(SoundsEffect::OperationFailed);
    // The marker is kept for later taps. If it has been destroyed in the meantime, the handle is
    // empty and a new one is made.
    if (!imgWrong) {
        auto prefab = engine::Resources::loadPrefab(DataPath::imgWrong);
        if (!prefab) {
            engine::Log::error("wrong-tap marker: " + prefab.error().message);
        } else {
            // Above every window, on the pop-up canvas.
            GameObject* parent = popUI ? &popUI->gameObject() : &gameObject();
            GameObject& marker = GameObject::instantiate(*prefab.value(), parent, true);
            imgWrong = marker.getComponent<engine::Image>();
            imgWrongCanvasGroup = marker.getComponent<engine::CanvasGroup>();
            if (!imgWrongCanvasGroup)
                imgWrongCanvasGroup = &marker.addComponent<engine::CanvasGroup>();
            if (!imgWrong)
                engine::Log::error("wrong-tap marker: " + DataPath::imgWrong + " has no Image");
        }
    }
    // 3.-4. The count, its events, a vibration.
    curLevelFaultsTimes += 1;
    Dispatch(EventName::WrongOperation);
    // Tests for exactly 2, so the hint event is sent on the second wrong tap and not again on the
    // third or later. OpenLevel sets the count back to 0.
    if (curLevelFaultsTimes == 2)
        Dispatch(EventName::ShowAddBrainTips);
    if (DataManager::Instance().playerData.isVibrate)
        engine::Device::vibrate();
    // 5.-7. Input off while the marker drains in 1 s.
    PauseCurLevel();
    PauseUIMain();
    // With no marker there is no tween to end the pause, so input is given back at once; otherwise
    // the level would stay blocked.
    if (!imgWrong) {
        ResumeCurLevel();
        ResumeUIMain();
        return;
    }
    // A drain still running from an earlier tap is stopped, so that two tweens don't write the
    // same fill amount.
    tweenerWrong.kill();
    engine::Image& marker = *imgWrong;
    marker.transform().setPosition(target);
    if (imgWrongCanvasGroup)
        imgWrongCanvasGroup->alpha = 1;
    marker.gameObject().setActive(true);
    marker.gameObject().setAsLastSibling();
    // The tween can outlast this object, for example when the scene goes within that second. The
    // callback holds a handle, which it can test, instead of a bare `this`.
    engine::Handle<UIManager> self(this);
    tweenerWrong = engine::UITweens::fillAmount(marker, 0, 1).onComplete([self] {
        if (!self)
            return;
        self->ResumeCurLevel();
        self->ResumeUIMain();
        // The marker may hang under the pop-up canvas and can go separately from the manager, so
        // it is tested on its own. The drain ends at 0; filling it again lets the next tap start
        // from a full marker.
        if (self->imgWrong) {
            self->imgWrong->gameObject().setActive(false);
            self->imgWrong->fillAmount = 1;
        }
    });
}

// The pass is recorded first, while curLevel, curLevelType and curStarCount still describe the
// solved level. The level and the heads-up display are then paused beneath the window that opens;
// the next OpenLevel resumes the display.
void UIManager::GetLevelPass() {
    PlaySound(SoundsEffect::CorrectOperation);
    LevelPassDataChange();
    if (UIBase* screen = Registered(GetUILevelName(curLevel)))
        screen->OnPause();
    PauseUIMain();
    Dispatch(EventName::StopTipAni);
    // With 30 levels of the current kind, passing 29 opens the pass screen, and passing 30 opens
    // the stage list because no level follows.
    if (curLevel < GetCurLevelConfigCount())
        (void)OpenUI(UIName::UILevelPass, true);  // a missing window is logged there
    else
        (void)OpenUI(UIName::UIStageList, true);  // a missing window is logged there
}

// Strengthen and special levels send one event and store their stars. A normal level also moves
// the player's progress on, but only when it is the furthest one unlocked.
void UIManager::LevelPassDataChange() {
    DataManager& data = DataManager::Instance();
    PlayerData& record = data.playerData;
    switch (curLevelType) {
        case LevelType::Strengthen:
            engine::Log::errorIfFailed(
                ZorvelApp::CustomEvent(
                    SDKEventNames::Special(SDKCustomEventName::StrengthenlevelPass, curLevel), "1"),
                "custom event");
            RecordStars(data.strengthenLevelStarsConfig, curLevel, curStarCount,
                        DataPath::StrengthenLevelStarsConfigFilePath());
            return;
        case LevelType::Special:
            engine::Log::errorIfFailed(
                ZorvelApp::CustomEvent(
                    SDKEventNames::Special(SDKCustomEventName::SpeciallevelPass, curLevel), "1"),
                "custom event");
            RecordStars(data.specialLevelStarsConfig, curLevel, curStarCount,
                        DataPath::SpecialLevelStarsConfigFilePath());
            return;
        case LevelType::Normal: {
            const double* picture = data.levelConfigs.Find(curLevel);
            // Replaying level 3 with 10 unlocked skips this block and can only improve its stars.
            // The second condition keeps the unlocked number within the table: with 50 levels,
            // passing 49 unlocks 50, and passing 50 leaves it there.
            if (curLevel == record.UnlockHightestFindItemsLevel &&
                record.UnlockHightestFindItemsLevel + 1 <= data.levelConfigs.Count()) {
                const double p = picture ? *picture : 0;
                // Time since OpenLevel took its stamp from the same clock: opened at 1000 and
                // passed at 1090 sends "90".
                const std::int64_t seconds = Tool::GetDateTimeNow() - levelStartTime;
                engine::Log::errorIfFailed(
                    ZorvelApp::CustomEvent(
                        SDKEventNames::Stage(SDKCustomEventName::StagePass, curLevel, p),
                        std::to_string(seconds)),
                    "custom event");
                // The PASS events go out only for a new highest level, in the same two forms as
                // the ENTER events: plain level number, then "L" and picture number.
                if (record.PassHighestLevel < curLevel) {
                    record.PassHighestLevel = curLevel;
                    engine::Log::errorIfFailed(
                        ZorvelApp::LevelEvent(engine::toDotNetString(curLevel), EventValue::PASS),
                        "level event");
                    engine::Log::errorIfFailed(
                        ZorvelApp::LevelEvent("L" + engine::toDotNetString(p), EventValue::PASS),
                        "level event");
                }
                // Raised last, since the test that admits this block compares curLevel with the
                // old value.
                record.UnlockHightestFindItemsLevel += 1;
            }
            // Outside the block above, so a replay of an earlier level can still raise its stored
            // stars.
            RecordStars(data.levelStarsConfig, curLevel, curStarCount,
                        DataPath::LevelStarConfigFilePath());
            return;
        }
    }
}

}  // namespace glintora
