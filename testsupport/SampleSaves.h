/*
 * Fills a set of save containers with values that are hard to carry through a file format: integer
 * limits, negative zeros, a NaN, a subnormal and text outside ASCII. SampleSaves takes its player
 * from SamplePlayer and then edits the other containers in place. The order of the Add, Remove,
 * Set and Clear calls is part of the sample, because a container's history can show in its
 * enumeration order.
 */
#pragma once

// The six saves of a fresh start and of a well-used sample player, built
// through the same operations as the C# peer (SaveInterop.cs) performs, so
// both sides hold the same logical state.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/core/Dictionary.h"
#include "game/core/List.h"
#include "game/core/PlayerData.h"

namespace interop {

using glintora::Dictionary;
using glintora::List;
using glintora::PlayerData;

// Level numbers are double keys, so the integers passed below are converted on the way in, exactly
// at these sizes.
struct Saves {
    PlayerData player;
    Dictionary<double, double> levelConfig;
    List<double> tipsLevel;
    Dictionary<double, int> levelStars;
    Dictionary<double, int> specialStars;
    Dictionary<double, int> strengthenStars;
};

inline PlayerData SamplePlayer() {
    PlayerData p;
    p.UserId = -2000000123;
    p.adid = "3f2a9c1e-\u73a9\u5bb6-ad";
    p.isOrganic = false;
    p.chanel = "Organic \U0001F3AE \u043a\u0430\u043d\u0430\u043b";
    // Both copy adid, so they must come after its assignment.
    p.UserName = p.adid;
    p.Password = p.adid;
    p.NickName = "\u00dcn\u00efc\u00f8d\u00e9";
    p.setUpTime = 1700000000;
    p.isFirstLogin = false;
    p.isFirstLoading = false;
    p.TipsNum = 12.5;
    p.curLanguage = 7;
    p.day_end = std::numeric_limits<std::int64_t>::max();
    p.day_end_last = std::numeric_limits<std::int64_t>::min();
    // This is 2^53 + 1, which a double can't hold: a detour through double would give
    // 9007199254740992.
    p.week_end = 9007199254740993;
    p.week_end_last = -1;
    p.musicVolum = 0.3f;
    // Negative zero compares equal to zero, so only its sign bit or its printed text tells the two
    // apart.
    p.soundVolum = -0.0f;
    p.UnlockHightestLevel = 101;
    p.EnterHightestLevel = 0.1;
    p.PassHighestLevel = -0.0;
    p.isVip = true;
    p.isAppReviewed = true;
    p.Gender = 2;
    p.isVibrate = false;
    p.ver = "7";
    p.IsFirstIntoFindItems = false;
    p.UnlockFindItems = true;
    p.UnlockHightestFindItemsLevel = 1e15;
    p.EnterHightestFindItemsLevel = std::numeric_limits<double>::denorm_min();
    p.IsGotGrandPrize = true;
    p.GrandPrizeEndTime = 1767225599;
    p.GrandPrizePassStage = 29;
    // Given as bits so that the value doesn't depend on how a decimal literal is rounded.
    p.ShowAdsTotalTimes = std::bit_cast<double>(std::uint64_t{0x5b021c7bb6043800});
    p.SuccessiveNoAdsStages = 3;
    p.IsFinishGuide = true;
    p.GuideStep = 4;
    for (int i = 1; i <= 5; ++i)
        p.UnlockHightestSpecialLevels.Add(1000 + i);
    p.UnlockHightestStrengthenLevels.Add(2001);
    p.UnlockHightestStrengthenLevels.Add(2002);
    p.UnlockHightestStrengthenLevels.Add(2003);
    // Clearing after three Adds leaves 2009 as the single element of a list that once held more.
    p.UnlockHightestStrengthenLevels.Clear();
    p.UnlockHightestStrengthenLevels.Add(2009);
    return p;
}

inline Saves SampleSaves() {
    Saves s;
    s.player = SamplePlayer();
    for (double v : {3.0, 1.0, 2.25, 1e15, -7.0})
        s.tipsLevel.Add(v);
    for (int i = 1; i <= 20; ++i)
        s.levelConfig.Add(i, 100 + i * 0.5);
    // A .NET Dictionary reuses freed slots, last freed first, so 21 enumerates where 7 was and 22
    // where 5 was. The count ends at 20 again.
    s.levelConfig.Remove(5);
    s.levelConfig.Remove(7);
    s.levelConfig.Add(21, -0.0);
    // double.NaN in .NET has the sign bit set.
    s.levelConfig.Add(22, std::bit_cast<double>(std::uint64_t{0xfff8000000000000}));
    s.levelStars.Add(1, 3);
    s.levelStars.Add(2, 2);
    s.levelStars.Add(3, 1);
    s.levelStars.Remove(2);
    s.levelStars.Add(4, 3);
    // Final content is 1 to 2, 3 to 1 and 4 to 3.
    s.levelStars.Set(1, 2);
    s.specialStars.Add(1001, 3);
    s.specialStars.Add(1002, 1);
    s.strengthenStars.Add(1, 1);
    // Ends empty, but after use, unlike a dictionary that was never touched.
    s.strengthenStars.Remove(1);
    return s;
}

}  // namespace interop
