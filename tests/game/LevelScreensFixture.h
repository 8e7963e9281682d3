#pragma once

// The game with a level open under the real heads-up display, adverts held
// by the desktop SDK's command presenter until a test answers them, and
// helpers to play the level's progress the way a level screen reports it.

#include <string>

#include "GameFixture.h"
#include "devsdk/CommandPresenter.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/screens/UILevelFail.h"
#include "game/screens/UILevelPass.h"
#include "game/screens/UIMain.h"

namespace gametest {

class LevelScreensTest : public GameTest {
protected:
    // A returning player with `tips` hints at level `level` of the normal
    // kind; `guideDone` false: one who has not finished the tutorial.
    void Play(double level, double tips = 0, bool vip = false, bool organic = true,
              bool guideDone = true) {
        glintora::PlayerData record = Returning();
        record.IsFinishGuide = guideDone;
        record.TipsNum = tips;
        record.isVip = vip;
        record.isOrganic = organic;
        record.UnlockHightestFindItemsLevel = level;
        WriteReturningPlayer(record);
        sdkSettings.organic = organic;  // the attribution answer at start-up
        presenter = std::make_shared<devsdk::CommandPresenter>();
        StartGame("en-US", presenter);
        ASSERT_TRUE(harness->tap("MainCanvas/UIHome/**/btnEasy"));
        harness->advance(1.5f);  // the home window's fade-out, then the level
        auto made = manager->GetUIComponent<glintora::UIMain>("UIMain", false);
        ASSERT_TRUE(made) << made.error().message;
        hud = made.value();
        ASSERT_TRUE(Shown("UIMain"));
        ASSERT_EQ(manager->curLevel, level);
        glintora::EventManager::AddEvent(glintora::EventName::FindItemsTips, &CountHint);
        hints = 0;
    }

    // What a level screen does after each found object.
    void Found(float found) {
        manager->curLvFoundCount = found;
        manager->curStarCount = found >= manager->curLvTotalCount     ? 3
                                : found >= manager->curLvStarTwoCount ? 2
                                : found >= manager->curLvStarOneCount ? 1
                                                                      : 0;
        ASSERT_TRUE(glintora::EventManager::DispatchEvent(glintora::EventName::FoundItem));
    }

    bool Tap(const std::string& path) {
        const bool tapped = harness->tap(path);
        harness->step(2);
        return tapped;
    }
    bool Active(const std::string& path) const {
        const engine::GameObject* object = harness->find(path);
        return object && object->activeInHierarchy();
    }

    // Answers the open advert of `kind` and runs frames until the game has it.
    void Answer(devsdk::AdvertKind kind, devsdk::AdvertOutcome outcome) {
        ASSERT_TRUE(presenter->waitForAdvert(std::chrono::seconds(5)));
        ASSERT_TRUE(presenter->finishAdvert(kind, outcome));
        // The answer crosses from the SDK's thread; a few frames take it up.
        for (int i = 0; i < 20; ++i) {
            harness->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static void CountHint() { ++hints; }
    static inline int hints = 0;

    std::shared_ptr<devsdk::CommandPresenter> presenter;
    glintora::UIMain* hud = nullptr;
};

}  // namespace gametest
