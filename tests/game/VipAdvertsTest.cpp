// Buying VIP in the middle of a level: the banner goes at once, and leaving
// the pass screen shows no interstitial from then on.

#include "LevelScreensFixture.h"
#include "game/screens/UIShop.h"

namespace gametest {
namespace {

// Plays a level with its banner showing, buys VIP in the shop opened over it, and leaves by the
// pass screen's home button. The flag and the banner are checked right after the purchase, the
// adverts only once the home window is back.
class VipAdverts : public LevelScreensTest {};

TEST_F(VipAdverts, ABundleBoughtDuringALevelRemovesTheBannerAndTheInterstitials) {
    Play(1);
    harness->step(5);
    ASSERT_TRUE(presenter->banner()) << "the level shows a banner to a player who is not VIP";
    auto shop = manager->GetUIComponent<glintora::UIShop>("UIShop", true);
    ASSERT_TRUE(shop);
    harness->advance(0.5f);
    ASSERT_TRUE(Tap("PopCanvas/UIShop/**/btnCoolDiscount"));
    ASSERT_TRUE(presenter->waitForPurchase(std::chrono::seconds(5)));
    ASSERT_TRUE(presenter->answerPurchase(true));
    // The twenty frames with their sleeps take at least 100 ms of real time, so an answer that
    // needs both frames and time can reach the player data and the banner.
    for (int i = 0; i < 20; ++i) {
        harness->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(glintora::DataManager::Instance().playerData.isVip);
    EXPECT_FALSE(presenter->banner()) << "removed at once";
    manager->CloseUI("UIShop", false);

    Found(manager->curLvTotalCount);
    manager->GetLevelPass();
    harness->advance(0.5f);
    ASSERT_TRUE(Shown("UILevelPass"));
    ASSERT_TRUE(Tap("PopCanvas/UILevelPass/Panel/btnHome"));
    harness->advance(0.5f);
    EXPECT_TRUE(Shown("UIHome")) << "home at once, no advert in the way";
    EXPECT_FALSE(presenter->openAdvert());
    // A readiness query counts as well as a show, so the game may not even ask for one.
    int interstitials = 0;
    for (const Call& c : Calls())
        interstitials += c.method == "ShowInterstitialAd" || c.method == "InterstitialIsReady";
    EXPECT_EQ(interstitials, 0);
}

}  // namespace
}  // namespace gametest
