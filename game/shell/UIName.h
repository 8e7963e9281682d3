/*
 * Gives the window code one shared set of compile-time strings, so that a mistyped window name
 * fails to compile instead of failing when the window is looked up. UIManager passes these
 * constants to its calls that open, close or fetch a window. The same strings are gathered in one
 * array, which lets code walk through the whole set. Nothing here changes at run time, and the
 * views point at string literals, so they stay valid for the whole run.
 */
#pragma once

// The names of the game's windows; each value is its own name, which is
// also the file name of the window's resource under "Prefabs/UI/". Names
// without a window in this game are kept because the table carries them;
// nothing opens them.

#include <array>
#include <string_view>

namespace glintora {

// Used without an instance, as all members are static. A new window needs its own constant, an
// entry in All and a larger array size. The constant must stand above All, whose initializer can
// only use names already declared. With too many entries the array does not compile, but with too
// few the rest are silently filled with empty views.
struct UIName {
    static constexpr std::string_view UILoading = "UILoading";
    // Opened by NewPlayer before the first level is entered; LoadLevelMaps opens it after the
    // level instead.
    static constexpr std::string_view UIMain = "UIMain";
    // GoIntoPlay closes this window only after the level has opened, so that a failed level still
    // leaves something on the screen.
    static constexpr std::string_view UIHome = "UIHome";
    static constexpr std::string_view UISetting = "UISetting";
    static constexpr std::string_view UITips = "UITips";
    static constexpr std::string_view UIShop = "UIShop";
    // OpenUINoNetwork fetches the component of the same name under this string and gives it the
    // action to run after a retry.
    static constexpr std::string_view UINoNetwork = "UINoNetwork";
    static constexpr std::string_view UIUpdate = "UIUpdate";
    static constexpr std::string_view UIRate = "UIRate";
    static constexpr std::string_view UILevel = "UILevel";
    static constexpr std::string_view UILevelPass = "UILevelPass";
    static constexpr std::string_view UIStageList = "UIStageList";
    static constexpr std::string_view UILevelTips = "UILevelTips";
    static constexpr std::string_view UIVip = "UIVip";
    static constexpr std::string_view UIGender = "UIGender";
    static constexpr std::string_view UIInterstitialAdsTip = "UIInterstitialAdsTip";
    static constexpr std::string_view UIMora = "UIMora";
    static constexpr std::string_view UIChooseMoraGender = "UIChooseMoraGender";
    // The spelling is part of the value. Correcting it here alone would break the match with the
    // resource's file name.
    static constexpr std::string_view UIMoraFaild = "UIMoraFaild";
    static constexpr std::string_view UIMoraReward = "UIMoraReward";
    static constexpr std::string_view UIMoraModelUnlock = "UIMoraModelUnlock";
    static constexpr std::string_view UISelectMode = "UISelectMode";
    static constexpr std::string_view UIGrandPrize = "UIGrandPrize";
    static constexpr std::string_view UIUnlockMode = "UIUnlockMode";
    static constexpr std::string_view UIUnlockStageTips = "UIUnlockStageTips";
    // The capital K is part of the value too, and a comparison with "UISkip" would fail.
    static constexpr std::string_view UISKip = "UISKip";
    static constexpr std::string_view UIFeedback = "UIFeedback";
    static constexpr std::string_view UIGuide = "UIGuide";
    static constexpr std::string_view UIExpect = "UIExpect";
    // The last entry of All as well; a name added after it should go to the end of both lists to
    // keep them in the same order.
    static constexpr std::string_view UILevelFail = "UILevelFail";

    // All thirty, in table order.
    static constexpr std::array<std::string_view, 30> All{UILoading,
                                                          UIMain,
                                                          UIHome,
                                                          UISetting,
                                                          UITips,
                                                          UIShop,
                                                          UINoNetwork,
                                                          UIUpdate,
                                                          UIRate,
                                                          UILevel,
                                                          UILevelPass,
                                                          UIStageList,
                                                          UILevelTips,
                                                          UIVip,
                                                          UIGender,
                                                          UIInterstitialAdsTip,
                                                          UIMora,
                                                          UIChooseMoraGender,
                                                          UIMoraFaild,
                                                          UIMoraReward,
                                                          UIMoraModelUnlock,
                                                          UISelectMode,
                                                          UIGrandPrize,
                                                          UIUnlockMode,
                                                          UIUnlockStageTips,
                                                          UISKip,
                                                          UIFeedback,
                                                          UIGuide,
                                                          UIExpect,
                                                          UILevelFail};
};

}  // namespace glintora
