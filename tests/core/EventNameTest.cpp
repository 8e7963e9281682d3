/*
 * Checks the table returned by EventName::All() against a complete copy written out here, so that
 * an added, dropped, renamed or moved entry fails. Each row pairs the name of a constant with the
 * text that identifies the event. The two are equal except in three rows, whose text belongs to
 * another entry or differs from the constant's name. The single test walks both tables in step and
 * then reads a few constants directly, so a change to the events has to be made here as well.
 */
#include "game/core/EventName.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace glintora {
namespace {

// Holds one expected entry, with the same two members that the test reads from EventName::All().
// The views point at string literals, which live as long as the program, so the constant table
// owns no text and can be constexpr.
struct Row {
    // The identifier of the constant; it may occur only once in the table.
    std::string_view name;
    // The text passed to the event manager. It may repeat: three rows carry
    // "OnUICashCardShowRewardVideoAd" and so stand for a single event.
    std::string_view value;
};

// The whole table: every name, in order, with its text.
constexpr Row kExpected[] = {
    {"OnPlayerDataChange", "OnPlayerDataChange"},
    {"IsOrganic", "IsOrganic"},
    {"OnLanguageChange", "OnLanguageChange"},
    {"FindItemsTips", "FindItemsTips"},
    {"StopTipAni", "StopTipAni"},
    {"ShowAddBrainTips", "ShowAddBrainTips"},
    {"InitStage", "InitStage"},
    {"WrongOperation", "WrongOperation"},
    {"GuideBgScale", "GuideBgScale"},
    {"AllFound", "AllFound"},
    {"FoundItem", "FoundItem"},
    {"GetTaskReward", "GetTaskReward"},
    {"GetFreeCashCD", "GetFreeCashCD"},
    {"OpenFreeReward", "OpenFreeReward"},
    {"GetFreeCoinCD", "GetFreeCoinCD"},
    {"LevelUp", "LevelUp"},
    {"RestartGame", "RestartGame"},
    {"OnTaskTipsChange", "OnTaskTipsChange"},
    {"OnFreeCoinTipsChange", "OnFreeCoinTipsChange"},
    {"OnFreeCashTipsChange", "OnFreeCashTipsChange"},
    {"OnItemLotteryClick", "OnItemLotteryClick"},
    {"OnStartTruntable", "OnStartTruntable"},
    {"CashoutSuccess", "CashoutSuccess"},
    {"CashoutCoinSuccess", "CashoutCoinSuccess"},
    {"OnTurntableTipsChange", "OnTurntableTipsChange"},
    {"OnTurntableImgPlayChange", "OnTurntableImgPlayChange"},
    {"OnItemCardClick", "OnItemCardClick"},
    {"LevelUpReceiveReward", "LevelUpReceiveReward"},
    {"GetTruntableNowCD", "GetTruntableNowCD"},
    {"OnOpenUIGameOver", "OnOpenUIGameOver"},
    {"OnUIGameOverReturnGame", "OnUIGameOverReturnGame"},
    {"OnUIReceiveGet", "OnUIReceiveGet"},
    {"OnUISignInCoinAnimation", "OnUISignInCoinAnimation"},
    {"OnPlayAdSignInTipsChange", "OnPlayAdSignInTipsChange"},
    {"OnSignInTipsChange", "OnSignInTipsChange"},
    {"OnOnlineSignInTipsChange", "OnOnlineSignInTipsChange"},
    {"OnOnlineRewardDataChange", "OnOnlineRewardDataChange"},
    {"OnUISettingBtnReturnShowInterstitialAd", "OnUISettingBtnReturnShowInterstitialAd"},
    {"OnUICoinCardShowRewardVideoAd", "OnUICoinCardShowRewardVideoAd"},
    {"OnUICoinCardBtnCollect", "OnUICoinCardBtnCollect"},
    {"OnUICashCardShowRewardVideoAd", "OnUICashCardShowRewardVideoAd"},
    {"OnUISpaceShipCoinShowRewardVideoAd", "OnUICashCardShowRewardVideoAd"},
    {"OnUISpaceShipCashShowRewardVideoAd", "OnUICashCardShowRewardVideoAd"},
    {"OnUIWithdarwCoinBtnClose", "OnUIWithdarwCoinBtnClose"},
    {"CloseOffersLoading", "CloseOffersLoading"},
    {"OpenOffersReward", "OpenOffersReward"},
    {"UILoginBtnContinue", "UILoginBtnContinue"},
    {"PauseBGMusic", "PauseBGMusic"},
    {"PlayBGMusic", "PlayBGMusic"},
    {"OnOverJackPotItemMove", "OnOverJackPotItemMove"},
    {"OnIsConnectInternet", "OnIsConnectInternet"},
    {"UILuckyTimetxtOpenItemCountChange", "UILuckyTimetxtOpenItemCountChange"},
    {"UILuckyTimeIsCloseGameObject", "UILuckyTimeIsCloseGameObject"},
    {"UpdateUI", "UpdateUI"},
    {"ChangeSkin", "ChangeSkin"},
    {"ChangeSkinUI", "ChangeSkinUI"},
    {"OnOverYouWonProbItemMove", "OnOverYouWonProbItemMove"},
    {"CloseMainBG", "CloseMainBG"},
    {"OnClickUIMainBtnStart", "OnClickUIMainBtnStart"},
    {"OnClickUIMainBtnTournament", "OnClickUIMainBtnTournament"},
    {"SetNickNameSuccess", "SetNickNameSuccess"},
    {"MovieFinish", "MovieFinish"},
    {"DestoryGuide", "DestoryGuide"},
    {"OnCloseUI", "OnCloseUI"},
    {"ReceiveMail", "ReceiveMail"},
    {"EnemyDie", "EnemyDie"},
    {"MainNavigationChange", "MainNavigationChange"},
    {"BuildUpgradeSuccess", "BuildUpgradeSuccess"},
    {"BuildUpgradeByCd", "BuildUpgradeByCd"},
    {"BuildAccelerate", "BuildAccelerate"},
    {"RefashUIHero", "RefashUIHero"},
    {"OnHeroLevelUpSelectDataChange", "OnHeroLevelUpSelectDataChange"},
    {"OpenHeroLevelUpSelectTips", "OpenHeroLevelUpSelectTips"},
    {"OpenHeroStarUpSelectTips", "OpenHeroStarUpSelectTips"},
    {"RefashUIHeroDevelop", "RefashUIHeroDevelop"},
    {"RefreshPrestoreEXP", "RefreshPrestoreEXP"},
    {"CheckUIDrawCardIsFinshFlip", "CheckUIDrawCardIsFinshFlip"},
    {"OnProduceResearchUpgrade", "OnProduceResearchUpgrade"},
    {"OnFightResearchUpgrade", "OnFightResearchUpgrade"},
    {"ProduceResearchUpgradeByCd", "ProduceResearchUpgradeByCd"},
    {"FightResearchUpgradeByCd", "FightResearchUpgradeByCd"},
    {"ResearchAccelerate", "ResearchAccelerate"},
    {"TreatmentByCd", "TreatmentUpgradeByCd"},
    {"TreatmentOver", "TreatmentOver"},
    {"AllTreatmentOver", "AllTreatmentOver"},
    {"TreatmentStop", "TreatmentStop"},
    {"RefreshUIShop2", "RefreshUIShop2"},
    {"GetUIHeroAllHeroEvent", "GetUIHeroAllHeroEvent"},
    {"ShopNavigationChange", "ShopNavigationChange"},
    {"RefreshUITaskMain", "RefreshUITaskMain"},
    {"RefreshUITaskDaily", "RefreshUITaskDaily"},
    {"ReceiveDailyReward", "ReceiveDailyReward"},
    {"GetMonthlyCard", "GetMonthlyCard"},
    {"RefreshUIHeroDevelopPowerValue", "RefreshUIHeroDevelopPowerValue"},
    {"CheckUIHomeGuideCursor", "CheckUIHomeGuideCursor"},
    {"OnHarvest", "OnHarvest"},
    {"CheckUIDrawCardIsFinshIntoAni", "CheckUIDrawCardIsFinshIntoAni"},
    {"CheckUIRaffleTicketsIsFinshSummonGuide", "CheckUIRaffleTicketsIsFinshSummonGuide"},
    {"AddUISettingTeamBtnCloseGuide", "AddUISettingTeamBtnCloseGuide"},
    {"Lv97Tips", "Lv97Tips"},
    {"Lv98Tips", "Lv98Tips"},
    {"Lv99Tips", "Lv99Tips"},
    {"Lv100Tips", "Lv100Tips"},
    {"MoraResurrection", "MoraResurrection"},
    {"ParkingModelTips", "ParkingModelTips"},
    {"PairingModelTips", "PairingModelTips"},
    {"Level155StartPlayRacketAni", "Level155StartPlayRacketAni"},
};

// Spelling is compared letter by letter in both columns, so correcting a name on one side alone
// makes this test fail.
TEST(EventNameTest, TableIsExactlyTheGameNames) {
    const auto all = EventName::All();
    // The loop uses one index for both tables, bounded by the size of all; ASSERT stops here so
    // that a longer table cannot read past the end of kExpected.
    ASSERT_EQ(all.size(), std::size(kExpected));
    // A literal total also catches a row that was removed from both tables at once, which the
    // comparison of sizes would let through.
    ASSERT_EQ(all.size(), 107u);
    // Collects names rather than texts, because the texts are allowed to repeat.
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The row number helps to find an inserted or missing entry: every row after it is shifted
        // and fails too, so the first one reported marks the place.
        EXPECT_EQ(all[i].name, kExpected[i].name) << "row " << i;
        EXPECT_EQ(all[i].value, kExpected[i].value) << all[i].name;
        // insert() reports false in second when the name was already in the set.
        EXPECT_TRUE(seen.insert(all[i].name).second) << "duplicate " << all[i].name;
    }
    // The rows whose text is not their name, through the constants.
    EXPECT_EQ(EventName::OnUISpaceShipCoinShowRewardVideoAd, "OnUICashCardShowRewardVideoAd");
    // Constants are read directly as well as through the table, since callers use them without
    // going through All().
    EXPECT_EQ(EventName::OnUISpaceShipCashShowRewardVideoAd, "OnUICashCardShowRewardVideoAd");
    // A listener registered under the plain text "TreatmentUpgradeByCd" is reached through this
    // constant.
    EXPECT_EQ(EventName::TreatmentByCd, "TreatmentUpgradeByCd");
    // An ordinary row for contrast, where name and text agree.
    EXPECT_EQ(EventName::OnPlayerDataChange, "OnPlayerDataChange");
}

}  // namespace
}  // namespace glintora
