/*
 * Keeps the event names in one macro table and turns each row into a string_view constant, while a
 * second expansion of the table, behind All(), yields the same rows as data. Code refers to an
 * event by its constant, and the event bus matches on the text, so renaming a constant leaves the
 * event the same while changing its text makes it a different one. A new event needs one new row
 * and nothing else here. The table macro stays defined after this header because the definition of
 * All() expands it again.
 */
#pragma once

// The names of the game's events. Each constant's text equals its name except
// three: OnUISpaceShipCoinShowRewardVideoAd and
// OnUISpaceShipCashShowRewardVideoAd share the text of
// OnUICashCardShowRewardVideoAd (listeners are found by text, so the three are
// one event), and TreatmentByCd reads "TreatmentUpgradeByCd".

#include <cstddef>
#include <span>
#include <string_view>

// X(constant, text), in table order; the one list behind the constants and All().
#define GLINTORA_EVENT_NAMES(X)                                                         \
    X(OnPlayerDataChange, "OnPlayerDataChange")                                         \
    X(IsOrganic, "IsOrganic")                                                           \
    X(OnLanguageChange, "OnLanguageChange")                                             \
    X(FindItemsTips, "FindItemsTips")                                                   \
    X(StopTipAni, "StopTipAni")                                                         \
    X(ShowAddBrainTips, "ShowAddBrainTips")                                             \
    X(InitStage, "InitStage")                                                           \
    X(WrongOperation, "WrongOperation")                                                 \
    X(GuideBgScale, "GuideBgScale")                                                     \
    X(AllFound, "AllFound")                                                             \
    X(FoundItem, "FoundItem")                                                           \
    X(GetTaskReward, "GetTaskReward")                                                   \
    X(GetFreeCashCD, "GetFreeCashCD")                                                   \
    X(OpenFreeReward, "OpenFreeReward")                                                 \
    X(GetFreeCoinCD, "GetFreeCoinCD")                                                   \
    X(LevelUp, "LevelUp")                                                               \
    X(RestartGame, "RestartGame")                                                       \
    X(OnTaskTipsChange, "OnTaskTipsChange")                                             \
    X(OnFreeCoinTipsChange, "OnFreeCoinTipsChange")                                     \
    X(OnFreeCashTipsChange, "OnFreeCashTipsChange")                                     \
    X(OnItemLotteryClick, "OnItemLotteryClick")                                         \
    X(OnStartTruntable, "OnStartTruntable")                                             \
    X(CashoutSuccess, "CashoutSuccess")                                                 \
    X(CashoutCoinSuccess, "CashoutCoinSuccess")                                         \
    X(OnTurntableTipsChange, "OnTurntableTipsChange")                                   \
    X(OnTurntableImgPlayChange, "OnTurntableImgPlayChange")                             \
    X(OnItemCardClick, "OnItemCardClick")                                               \
    X(LevelUpReceiveReward, "LevelUpReceiveReward")                                     \
    X(GetTruntableNowCD, "GetTruntableNowCD")                                           \
    X(OnOpenUIGameOver, "OnOpenUIGameOver")                                             \
    X(OnUIGameOverReturnGame, "OnUIGameOverReturnGame")                                 \
    X(OnUIReceiveGet, "OnUIReceiveGet")                                                 \
    X(OnUISignInCoinAnimation, "OnUISignInCoinAnimation")                               \
    X(OnPlayAdSignInTipsChange, "OnPlayAdSignInTipsChange")                             \
    X(OnSignInTipsChange, "OnSignInTipsChange")                                         \
    X(OnOnlineSignInTipsChange, "OnOnlineSignInTipsChange")                             \
    X(OnOnlineRewardDataChange, "OnOnlineRewardDataChange")                             \
    X(OnUISettingBtnReturnShowInterstitialAd, "OnUISettingBtnReturnShowInterstitialAd") \
    X(OnUICoinCardShowRewardVideoAd, "OnUICoinCardShowRewardVideoAd")                   \
    X(OnUICoinCardBtnCollect, "OnUICoinCardBtnCollect")                                 \
    X(OnUICashCardShowRewardVideoAd, "OnUICashCardShowRewardVideoAd")                   \
    X(OnUISpaceShipCoinShowRewardVideoAd, "OnUICashCardShowRewardVideoAd")              \
    X(OnUISpaceShipCashShowRewardVideoAd, "OnUICashCardShowRewardVideoAd")              \
    X(OnUIWithdarwCoinBtnClose, "OnUIWithdarwCoinBtnClose")                             \
    X(CloseOffersLoading, "CloseOffersLoading")                                         \
    X(OpenOffersReward, "OpenOffersReward")                                             \
    X(UILoginBtnContinue, "UILoginBtnContinue")                                         \
    X(PauseBGMusic, "PauseBGMusic")                                                     \
    X(PlayBGMusic, "PlayBGMusic")                                                       \
    X(OnOverJackPotItemMove, "OnOverJackPotItemMove")                                   \
    X(OnIsConnectInternet, "OnIsConnectInternet")                                       \
    X(UILuckyTimetxtOpenItemCountChange, "UILuckyTimetxtOpenItemCountChange")           \
    X(UILuckyTimeIsCloseGameObject, "UILuckyTimeIsCloseGameObject")                     \
    X(UpdateUI, "UpdateUI")                                                             \
    X(ChangeSkin, "ChangeSkin")                                                         \
    X(ChangeSkinUI, "ChangeSkinUI")                                                     \
    X(OnOverYouWonProbItemMove, "OnOverYouWonProbItemMove")                             \
    X(CloseMainBG, "CloseMainBG")                                                       \
    X(OnClickUIMainBtnStart, "OnClickUIMainBtnStart")                                   \
    X(OnClickUIMainBtnTournament, "OnClickUIMainBtnTournament")                         \
    X(SetNickNameSuccess, "SetNickNameSuccess")                                         \
    X(MovieFinish, "MovieFinish")                                                       \
    X(DestoryGuide, "DestoryGuide")                                                     \
    X(OnCloseUI, "OnCloseUI")                                                           \
    X(ReceiveMail, "ReceiveMail")                                                       \
    X(EnemyDie, "EnemyDie")                                                             \
    X(MainNavigationChange, "MainNavigationChange")                                     \
    X(BuildUpgradeSuccess, "BuildUpgradeSuccess")                                       \
    X(BuildUpgradeByCd, "BuildUpgradeByCd")                                             \
    X(BuildAccelerate, "BuildAccelerate")                                               \
    X(RefashUIHero, "RefashUIHero")                                                     \
    X(OnHeroLevelUpSelectDataChange, "OnHeroLevelUpSelectDataChange")                   \
    X(OpenHeroLevelUpSelectTips, "OpenHeroLevelUpSelectTips")                           \
    X(OpenHeroStarUpSelectTips, "OpenHeroStarUpSelectTips")                             \
    X(RefashUIHeroDevelop, "RefashUIHeroDevelop")                                       \
    X(RefreshPrestoreEXP, "RefreshPrestoreEXP")                                         \
    X(CheckUIDrawCardIsFinshFlip, "CheckUIDrawCardIsFinshFlip")                         \
    X(OnProduceResearchUpgrade, "OnProduceResearchUpgrade")                             \
    X(OnFightResearchUpgrade, "OnFightResearchUpgrade")                                 \
    X(ProduceResearchUpgradeByCd, "ProduceResearchUpgradeByCd")                         \
    X(FightResearchUpgradeByCd, "FightResearchUpgradeByCd")                             \
    X(ResearchAccelerate, "ResearchAccelerate")                                         \
    X(TreatmentByCd, "TreatmentUpgradeByCd")                                            \
    X(TreatmentOver, "TreatmentOver")                                                   \
    X(AllTreatmentOver, "AllTreatmentOver")                                             \
    X(TreatmentStop, "TreatmentStop")                                                   \
    X(RefreshUIShop2, "RefreshUIShop2")                                                 \
    X(GetUIHeroAllHeroEvent, "GetUIHeroAllHeroEvent")                                   \
    X(ShopNavigationChange, "ShopNavigationChange")                                     \
    X(RefreshUITaskMain, "RefreshUITaskMain")                                           \
    X(RefreshUITaskDaily, "RefreshUITaskDaily")                                         \
    X(ReceiveDailyReward, "ReceiveDailyReward")                                         \
    X(GetMonthlyCard, "GetMonthlyCard")                                                 \
    X(RefreshUIHeroDevelopPowerValue, "RefreshUIHeroDevelopPowerValue")                 \
    X(CheckUIHomeGuideCursor, "CheckUIHomeGuideCursor")                                 \
    X(OnHarvest, "OnHarvest")                                                           \
    X(CheckUIDrawCardIsFinshIntoAni, "CheckUIDrawCardIsFinshIntoAni")                   \
    X(CheckUIRaffleTicketsIsFinshSummonGuide, "CheckUIRaffleTicketsIsFinshSummonGuide") \
    X(AddUISettingTeamBtnCloseGuide, "AddUISettingTeamBtnCloseGuide")                   \
    X(Lv97Tips, "Lv97Tips")                                                             \
    X(Lv98Tips, "Lv98Tips")                                                             \
    X(Lv99Tips, "Lv99Tips")                                                             \
    X(Lv100Tips, "Lv100Tips")                                                           \
    X(MoraResurrection, "MoraResurrection")                                             \
    X(ParkingModelTips, "ParkingModelTips")                                             \
    X(PairingModelTips, "PairingModelTips")                                             \
    X(Level155StartPlayRacketAni, "Level155StartPlayRacketAni")

namespace glintora {

// Rules for editing the table above: a row ends in a backslash unless it is the last, or the macro
// stops there and the rows below become stray code. A // comment inside the table would swallow
// the rows after it, since lines are joined before comments are removed. Two rows with the same
// constant fail to compile as a redeclared member, whereas two rows with the same text compile and
// make one event.
class EventName {
public:
    // The class is only a scope for the constants and All(), so creating an object of it is ruled
    // out.
    EventName() = delete;

// The first argument becomes the member's identifier and the second its value, so the
// TreatmentByCd row turns into a string_view named TreatmentByCd holding "TreatmentUpgradeByCd".
// The semicolon sits in this macro because the table puts no separator between rows; the expansion
// that fills the entry array supplies commas in the same way. Static constexpr members are
// implicitly inline, so the header can be included in many source files without a separate
// definition.
#define GLINTORA_EVENT_NAME_CONSTANT(name, text) static constexpr std::string_view name = text;
    // The views point at string literals, which live as long as the program, so a constant can be
    // stored without copying its text. They are also initialised at compile time, so static
    // objects in other source files may use them in their constructors. EventManager::AddEvent and
    // DispatchEvent take a constant as it is. EventManager::MainThreadDispatchEvent takes a
    // std::string, to which a view does not convert implicitly, so the caller writes
    // std::string(EventName::LevelUp).
    GLINTORA_EVENT_NAMES(GLINTORA_EVENT_NAME_CONSTANT)
#undef GLINTORA_EVENT_NAME_CONSTANT

    struct Entry {
        // Made from the identifier itself, so it follows a rename of the constant and is unique
        // across the table. Entries are filled by position, name first; both members have the same
        // type, so swapping their order here would still compile and silently exchange the two.
        std::string_view name;  // the constant's name
        // The text the event bus matches on. It is not unique: a search for
        // "OnUICashCardShowRewardVideoAd" meets three entries, the first being the constant of
        // that same name. A map built from All() that must keep every row therefore has to be
        // keyed by name, not by value.
        std::string_view value;
    };

    // Every constant, in table order.
    static std::span<const Entry> All();
};

}  // namespace glintora
