/*
 * Holds the texts of the analytics events as constants, some ready to use and some templates with
 * placeholders. A caller picks a constant, has its placeholders filled or text appended in a copy,
 * and uses the resulting string. Nothing here changes at run time: the strings are const and
 * shared by all code that includes the header.
 */
#pragma once

// The analytics event templates, which double as advert placement keys.
// Fill their placeholders with SDKEventNames, never by hand: lowercase "x"
// and "y" in the stage templates, "X" in the special and brain-teaser
// templates, "a" and "n" in the item template; the others are extended by
// appending text.

#include <string>

namespace ZorvelSDK {

// The value, not the constant's name, is the text that gets used, and the two often differ:
// StageUseTips holds "Hint-x-y" and StagePassBelaud holds "Like-level". Search for an event by its
// text, and remember that editing a value changes the event even though the code using the name
// still compiles.
class SDKCustomEventName {
public:
    // Being inline, these strings can be defined in a header that many source files include, with
    // one object of each in the program.
    static inline const std::string LoginTimes = "LoginTimes";
    static inline const std::string LoginTime = "LoginTime";
    static inline const std::string GoBackGround = "GoBackGround";
    static inline const std::string ShopFreeShopAdClick = "ShopFreeShopAdClick";
    static inline const std::string ShopFreeShopAdSuccess = "ShopFreeShopAdSuccess";
    // The stage templates carry one lowercase x and one lowercase y, so each replacement hits a
    // single place: 3 and 12 turn "Enter-x-y" into "Enter-3-12".
    static inline const std::string StageEnter = "Enter-x-y";
    static inline const std::string StagePass = "Pass-x-y";
    static inline const std::string StageUseTips = "Hint-x-y";
    static inline const std::string StageUseSkip = "Skip-x-y";
    static inline const std::string MianAdGetTimeClick = "Tokens-level";
    static inline const std::string MianAdGetTimeSuccess = "MianAdGetTimeSuccess";
    static inline const std::string TipsAdClick = "TipsAdClick";
    static inline const std::string TipAdSuccess = "TipAdSuccess";
    static inline const std::string MainTipsAdClick = "MainTipsAdClick";
    static inline const std::string MainTipsSuccess = "MainTipsSuccess";
    static inline const std::string SkipAdClick = "SkipAdClick";
    static inline const std::string SkipAdSuccess = "SkipAdSuccess";
    static inline const std::string PassAdClick = "PassAdClick";
    static inline const std::string PassAdSuccess = "PassAdSuccess";
    static inline const std::string StageInterstitialReady = "Interstitial-ready";
    static inline const std::string StageInterstitialAd = "Int-x-y";
    static inline const std::string OpenShopBuyBrainCoin = "OpenTopUPUI";
    static inline const std::string PurchaseId = "Purchase-id";
    static inline const std::string StagePassStepOn = "Dislike-level";
    static inline const std::string StagePassBelaud = "Like-level";
    static inline const std::string BuyVip = "BuyVip";
    // Has the same text as StagePass, so the string alone does not tell the two apart.
    static inline const std::string LevelPassUseTime = "Pass-x-y";
    static inline const std::string FaultsLevel = "Faults-level";
    static inline const std::string Rate = "Rate";
    static inline const std::string Gender = "Gender";
    static inline const std::string Language = "Language";
    static inline const std::string AutoLanguage = "AutoLanguage";
    static inline const std::string FindItemsIntReadyWin = "F_AD-IntReady_FindDif-Win";
    static inline const std::string FindItemsIntWin = "F_AD-Int_FindDif-Win";
    // The y in "GamePlay" is an ordinary letter; running the stage replacement over this text
    // would damage it.
    static inline const std::string GamePlayFindItemsEnter = "F_GamePlay_FindDif_Enter";
    static inline const std::string OpenGame = "OpenGame";
    static inline const std::string ShowOpenAd = "ShowOpenad";
    static inline const std::string TipsAddBrainAdClick = "TipsAddBrainAdClick";
    static inline const std::string TipsAddBrainAdSuccess = "TipsAddBrainAdSuccess";
    static inline const std::string Feedback = "Feedback";
    static inline const std::string Login = "Login";
    static inline const std::string FindItemLevelIndex = "PD-L[a]-F[n]";
    // The placeholder is the capital X, so matching must respect case: 4 gives
    // "speciallevel4AD-Ready".
    static inline const std::string SpeciallevelADReady = "speciallevelXAD-Ready";
    static inline const std::string SpeciallevelAD = "speciallevelXAD";
    static inline const std::string SpeciallevelEnter = "speciallevelXenter";
    static inline const std::string SpeciallevelPass = "speciallevelXpass";
    static inline const std::string StrengthenlevelAD = "strengthenlevelXAD";
    static inline const std::string StrengthenlevelEnter = "strengthenlevelXenter";
    static inline const std::string StrengthenlevelPass = "strengthenlevelXpass";
    static inline const std::string ReturnIntReady = "ReturnReadyInt";
    static inline const std::string ReturnIntSuccess = "ReturnIntSuccess";
    static inline const std::string RetryADReady = "RetryADReady";
    static inline const std::string RetryADSuccess = "RetryADSuccess";
    static inline const std::string GetTipsADReady = "GetTipsADReady";
    static inline const std::string GetTipsADSuccess = "GetTipsADSuccess";
    static inline const std::string PassTipsAd = "PassTipsAd";
};

}  // namespace ZorvelSDK
