// The SDK's attribution answer, from its own thread, on the real scene.

#include <gtest/gtest.h>

#include "GameFixture.h"

namespace gametest {
namespace {

using glintora::DataManager;
using glintora::PlayerData;

// Plays two starts of one install in a row, each time stepping the game until the IsOrganic event
// arrives and only then looking at the player data and the recorded calls. The second half relies
// on the first having saved isFirstLoading as false.
class Attribution : public GameTest {};

TEST_F(Attribution, TheFirstAnswerOfAnInstallShowsNoAdvertAndLaterStartsShowTheOpeningOne) {
    int organicEvents = 0;
    PlayerData record = Returning();
    // Both fields start with values the answer must replace, so finding them changed shows that it
    // was stored.
    record.isOrganic = false;
    record.chanel = "before";
    ASSERT_TRUE(record.isFirstLoading);
    WriteReturningPlayer(record);
    StartGame();
    glintora::EventManager::AddEvent(glintora::EventName::IsOrganic,
                                     glintora::EventManager::Callback([&] { ++organicEvents; }));
    ASSERT_TRUE(StepUntil([&] { return organicEvents > 0; }));
    const PlayerData& now = DataManager::Instance().playerData;
    EXPECT_TRUE(DataManager::Instance().isFinshCallBack);
    EXPECT_TRUE(now.isOrganic) << "the SDK's answer";
    EXPECT_NE(now.chanel, "before") << "the SDK's network";
    EXPECT_FALSE(now.adid.empty());
    EXPECT_FALSE(now.isFirstLoading);
    auto saved =
        glintora::Tool::UniversalLoadDataByBF<PlayerData>(glintora::DataPath::PlayerDataFilePath());
    // Checks the load result and then the pointer inside it, as both are dereferenced below.
    ASSERT_TRUE(saved && saved.value());
    EXPECT_FALSE(saved.value()->isFirstLoading) << "written at once";
    EXPECT_EQ(saved.value()->adid, now.adid);
    EXPECT_EQ(Events("CUSTOM", "ShowOpenad"), 0);

    // The next start of the same install.
    harness.reset();
    devsdk::DevSdk::uninstall();
    ResetGame();
    // Without this reset the count from the first start would end the wait below at once.
    organicEvents = 0;
    StartGame();
    glintora::EventManager::AddEvent(glintora::EventName::IsOrganic,
                                     glintora::EventManager::Callback([&] { ++organicEvents; }));
    ASSERT_TRUE(StepUntil([&] { return organicEvents > 0; }));
    EXPECT_EQ(Events("CUSTOM", "ShowOpenad", "1"), 1);
    int opened = 0;
    for (const Call& c : Calls())
        opened += c.method == "ShowOpenAd";
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace gametest
