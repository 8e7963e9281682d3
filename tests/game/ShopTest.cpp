// The shop, its hint packs and the VIP offer against the desktop SDK's
// purchase dialog: every product credits exactly once on success and
// nothing on a cancel, an error, a repeated report or another product's
// report; VIP removes the banner at once and every interstitial, but not
// the hint packs or the free hint.

#include "MetaFixture.h"
#include "game/screens/UILevelPass.h"
#include "game/screens/UIShop.h"
#include "game/screens/UIVip.h"
#include "game/sdk/OnPayListener.h"

namespace gametest {
namespace {

// Buys products in the shop and the VIP window and answers the SDK's purchase and advert dialogs
// in the player's place. The path is the same throughout: start with a known record, open a
// window, tap, answer the dialog, then compare the live record, the saved file, the texts and the
// logged calls. The products and what each must credit stand in one table that several tests
// share. Settings such as canPay have to be changed before the game starts.
constexpr const char* kGrid = "PopCanvas/UIShop/BG/Scroll View/Viewport/trsGrid/";

// What buying one product must do. `id` is the number the purchase event logs and `storeId` the
// name the purchase dialog shows; `hints` is added to the balance.
struct Product {
    const char* button;  // below the shop's grid
    double id;
    const char* storeId;
    double hints;
    bool vip;
};

// The order matters, because tests pick rows by index: 0 to 2 make the player a VIP, 3 to 6 are
// plain hint packs. A new product has to keep the two groups apart, and the index ranges have to
// follow.
const Product kProducts[] = {
    {"trsItemGrid/trsNoads/btnNoads", 51000, "com.tarnwick.and.gold0", 0, true},
    {"trsVip/bgCoolDiscount/btnCoolDiscount", 51001, "com.tarnwick.and.gold1", 10, true},
    {"trsVip/bgBestChoice/btnBestDiscount", 51002, "com.tarnwick.and.gold2", 60, true},
    {"trsItemGrid/itemBrainCoin1/btnBuy", 51003, "com.tarnwick.and.gold3", 10, false},
    {"trsItemGrid/itemBrainCoin2/btnBuy", 51004, "com.tarnwick.and.gold4", 20, false},
    {"trsItemGrid/itemBrainCoin3/btnBuy", 51005, "com.tarnwick.and.gold5", 40, false},
    {"trsItemGrid/itemBrainCoin4/btnBuy", 51006, "com.tarnwick.and.gold6", 100, false},
};

class Shop : public MetaTest {
protected:
    // Starts a game of its own for a player with `tips` hints and leaves the opened window in
    // `shop`. Balances expected later are counted from this number.
    void OpenShop(double tips = 5) {
        glintora::PlayerData record = Returning();
        record.TipsNum = tips;
        record.UserName = "player-7";
        Start(record);
        shop = Open<glintora::UIShop>("UIShop");
        ASSERT_NE(shop, nullptr);
    }
    // Gives an empty string unless the tips window is showing, so text left in a hidden label does
    // not count as a message.
    std::string Toast() const {
        const engine::Text* t = TextAt("MainCanvas/UITips/**/txtTips");
        return t && Shown("UITips") ? t->text : std::string();
    }

    // Belongs to the scene, not to the fixture: it is good until the harness is reset, and
    // OpenShop sets it anew. Tests that only open the VIP window leave it null.
    glintora::UIShop* shop = nullptr;
};

TEST_F(Shop, ShowsEveryProductOfThePriceTable) {
    OpenShop(12);
    EXPECT_EQ(shop->txtTitle->text, "SHOP");
    EXPECT_EQ(shop->txtTips->text, "12");
    EXPECT_EQ(shop->txtNoads->text, "Remove ads");
    EXPECT_EQ(shop->txtCoolDiscount->text, "Super discount");
    EXPECT_EQ(shop->txtBestChoice->text, "The best choice");
    EXPECT_EQ(shop->txtCoolTipsNum->text, "X10");
    EXPECT_EQ(shop->txtBestTipsNum->text, "X60");
    EXPECT_EQ(shop->txtCoolRemoveAds->text, "Remove ads");
    // The three VIP products show a space after the dollar sign, the hint packs below do not; the
    // texts are compared exactly.
    EXPECT_EQ(shop->txtNoadsCost->text, "$ 3.99");
    EXPECT_EQ(shop->txtCoolDiscountCost->text, "$ 4.99");
    EXPECT_EQ(shop->txtBestDiscountCost->text, "$ 7.99");
    EXPECT_EQ(shop->txtNum->text, "X1");
    EXPECT_FALSE(Active(std::string(kGrid) + "trsItemGrid/trsRestore")) << "restore is not offered";
    const char* packs[][2] = {
        {"X10", "$1.99"}, {"X20", "$2.99"}, {"X40", "$4.99"}, {"X100", "$9.99"}};
    ASSERT_EQ(shop->itemBrainCoins.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shop->itemBrainCoins[i]->txtNum->text, packs[i][0]) << i;
        EXPECT_EQ(shop->itemBrainCoins[i]->txtCost->text, packs[i][1]) << i;
    }
    EXPECT_EQ(EventValue("CUSTOM", "OpenTopUPUI"), engine::Application::version());
}

TEST_F(Shop, EachProductCreditsOnceWhenBoughtAndNothingWhenCancelled) {
    for (const Product& p : kProducts) {
        SCOPED_TRACE(p.storeId);
        OpenShop(5);
        // The analytics file goes on from the products before.
        const int banners = CallsOf("ClearBanner");
        // Both counts are taken per product, since the log also holds what the earlier rows
        // bought.
        const int purchases = Events("CUSTOM", "Purchase-id");
        const std::string button = std::string(kGrid) + p.button;
        // Cancelled: nothing changes, nothing shows.
        ASSERT_TRUE(Tap(button));
        // The cancelled order comes first, in the same window as the real one, so it is also shown
        // that a cancel leaves the product ready to be bought.
        AnswerPurchase(false);
        EXPECT_EQ(Record().TipsNum, 5);
        EXPECT_FALSE(Record().isVip);
        EXPECT_EQ(Toast(), "");
        // Bought: the order names the product and the player.
        ASSERT_TRUE(Tap(button));
        auto open = presenter->openPurchase();
        ASSERT_TRUE(open);
        EXPECT_EQ(open->productId, p.storeId);
        EXPECT_FALSE(open->devOrderCode.empty());
        AnswerPurchase(true);
        // For gold1 this is 5 + 10 = 15 hints and VIP; for gold0 the balance stays at 5 and only
        // VIP changes.
        EXPECT_EQ(Record().TipsNum, 5 + p.hints);
        EXPECT_EQ(Record().isVip, p.vip);
        EXPECT_EQ(Saved().TipsNum, 5 + p.hints) << "written at once";
        EXPECT_EQ(Saved().isVip, p.vip);
        EXPECT_EQ(Toast(), "Successful purchase");
        // The number is formatted the way the game does it: 15 must read "15", where
        // std::to_string on a double would give "15.000000".
        EXPECT_EQ(shop->txtTips->text, engine::toDotNetString(5 + p.hints));
        // Each product is bought once in the whole loop, so the count for its own id is a plain 1,
        // while the count for all ids is compared with the one taken before.
        EXPECT_EQ(Events("CUSTOM", "Purchase-id", engine::toDotNetString(p.id)), 1);
        EXPECT_EQ(Events("CUSTOM", "Purchase-id"), purchases + 1);
        EXPECT_EQ(CallsOf("ClearBanner"), banners + (p.vip ? 1 : 0));
        // The SDK repeating its report, or reporting another product, for
        // this order credits nothing more.
        auto listener = ZorvelSDK::OnPayListener::instance();
        ASSERT_TRUE(listener);
        listener->onPayed("again", p.storeId);
        // This product is worth 100 hints, so a stray credit would show clearly, as 115 in place
        // of 15 after gold1. The frames pumped next give both reports time to reach the game
        // before the check.
        listener->onPayed("other", "com.tarnwick.and.gold6");
        Pump();
        EXPECT_EQ(Record().TipsNum, 5 + p.hints);
        EXPECT_EQ(Events("CUSTOM", "Purchase-id"), purchases + 1);
        // The next row needs a player who is not yet a VIP, so the game is taken down fully: the
        // scene first, then the SDK, then the singletons.
        harness.reset();
        devsdk::DevSdk::uninstall();
        ResetGame();
    }
}

TEST_F(Shop, AVipPlayerKeepsTheHintPacksAndTheFreeHintButNotTheVipProducts) {
    OpenShop(0);
    // Row 1 brings VIP together with 10 hints, so the player becomes a VIP through a bundle and
    // not through the plain remove-ads product.
    ASSERT_TRUE(Tap(std::string(kGrid) + kProducts[1].button));
    AnswerPurchase(true);
    ASSERT_TRUE(Record().isVip);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Interactable(std::string(kGrid) + kProducts[i].button)) << i;
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(Interactable(std::string(kGrid) + kProducts[i].button)) << i;
    EXPECT_TRUE(Interactable(std::string(kGrid) + "trsItemGrid/trsBrainCoinAd/btnAd"));
    // A VIP product asked for from code starts no purchase.
    shop->BuyCommodity(*shop->removeAds);
    Pump(5);
    EXPECT_FALSE(presenter->openPurchase());
    // Reopened, the shop still knows.
    manager->CloseUI("UIShop", false);
    Open<glintora::UIShop>("UIShop");
    EXPECT_FALSE(Interactable(std::string(kGrid) + kProducts[0].button));
}

TEST_F(Shop, WithoutPurchasesAHintPackStartsNothingAndAVipProductErrorsToNothing) {
    sdkSettings.canPay = false;
    OpenShop(5);
    ASSERT_TRUE(Tap(std::string(kGrid) + kProducts[3].button));
    Pump(5);
    EXPECT_EQ(CallsOf("Pay"), 0) << "the pack asks CanPay first";
    // The shop's VIP list does not ask: the SDK refuses, nothing is credited.
    ASSERT_TRUE(Tap(std::string(kGrid) + kProducts[2].button));
    Pump();
    // The only Pay call is the VIP product's, as the hint pack before it stopped at its CanPay
    // check.
    EXPECT_EQ(CallsOf("Pay"), 1);
    EXPECT_EQ(Record().TipsNum, 5);
    EXPECT_FALSE(Record().isVip);
}

TEST_F(Shop, TheFreeHintPaysOneHintPerRewardAndNothingForAClosedAdvert) {
    OpenShop(2);
    ASSERT_TRUE(Tap(std::string(kGrid) + "trsItemGrid/trsBrainCoinAd/btnAd"));
    AnswerAdvert(devsdk::AdvertOutcome::Closed);
    EXPECT_EQ(Record().TipsNum, 2);
    // The same button is used again after the closed advert, so an advert without a reward must
    // not block the next one. The balance goes from 2 to 3 only on the watched one.
    ASSERT_TRUE(Tap(std::string(kGrid) + "trsItemGrid/trsBrainCoinAd/btnAd"));
    AnswerAdvert(devsdk::AdvertOutcome::Watched);
    EXPECT_EQ(Record().TipsNum, 3);
    EXPECT_EQ(shop->txtTips->text, "3");
    EXPECT_EQ(Saved().TipsNum, 3);
}

TEST_F(Shop, TheVipWindowSellsRemoveAdsAndCreditsEvenAfterItIsClosed) {
    glintora::PlayerData record = Returning();
    record.TipsNum = 4;
    Start(record);
    auto* vip = Open<glintora::UIVip>("UIVip");
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->txtPrice->text, "$3.99");
    EXPECT_EQ(vip->txtBecomeVip->text, Lang(266, 1));
    ASSERT_TRUE(Tap("PopCanvas/UIVip/BG/btnBuy"));
    // The order has to be open before the window goes, or the answer below would have nothing to
    // answer.
    ASSERT_TRUE(presenter->waitForPurchase(std::chrono::seconds(5)));
    // Closing destroys the window; the answer comes after.
    ASSERT_TRUE(Tap("PopCanvas/UIVip/BG/btnClose"));
    harness->step(2);
    EXPECT_EQ(Window("UIVip"), nullptr);
    // The window that placed the order no longer exists, so the credit cannot depend on it. `vip`
    // must not be used from here on.
    AnswerPurchase(true);
    EXPECT_TRUE(Record().isVip);
    EXPECT_EQ(Record().TipsNum, 4);
    EXPECT_TRUE(Saved().isVip);
    EXPECT_EQ(Toast(), Lang(333, 1));
    EXPECT_EQ(Events("CUSTOM", "Purchase-id"), 0) << "the VIP window logs no purchase event";
    EXPECT_EQ(CallsOf("ClearBanner"), 1);
    // Opened again for a VIP player, it sells nothing.
    Open<glintora::UIVip>("UIVip");
    EXPECT_FALSE(Interactable("PopCanvas/UIVip/BG/btnBuy"));
}

TEST_F(Shop, TheVipWindowAsksCanPayFirst) {
    sdkSettings.canPay = false;
    Start();
    Open<glintora::UIVip>("UIVip");
    ASSERT_TRUE(Tap("PopCanvas/UIVip/BG/btnBuy"));
    Pump(5);
    // Here the VIP product asks CanPay first and never reaches the SDK, unlike the same kind of
    // product in the shop's list, which makes one Pay call and is refused.
    EXPECT_EQ(CallsOf("Pay"), 0);
    EXPECT_FALSE(Record().isVip);
}

TEST_F(Shop, TheHomeOpensTheShopAndTheOfferWhichHidesOnceThePlayerIsVip) {
    Start();
    ASSERT_TRUE(Tap("MainCanvas/UIHome/btnShop"));
    harness->advance(0.5f);
    EXPECT_TRUE(Shown("UIShop"));
    ASSERT_TRUE(Tap("PopCanvas/UIShop/BG/Top/btnReturn"));
    harness->advance(1.2f);  // the shop's fade-out
    EXPECT_FALSE(Shown("UIShop"));
    ASSERT_TRUE(Active("MainCanvas/UIHome/btnVip"));
    ASSERT_TRUE(Tap("MainCanvas/UIHome/btnVip"));
    harness->advance(0.5f);
    EXPECT_TRUE(Shown("UIVip"));
    ASSERT_TRUE(Tap("PopCanvas/UIVip/BG/btnBuy"));
    AnswerPurchase(true);
    // The home window has not been reopened since the purchase, so it must take its offer button
    // away by itself.
    EXPECT_FALSE(Active("MainCanvas/UIHome/btnVip"));
}

}  // namespace
}  // namespace gametest
