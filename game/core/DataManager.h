#pragma once

// The in-memory hub: the player record, the per-level star tables, the level
// to picture map, and a few tuning constants. One instance, created on first
// use; start-up replaces the record and the tables with what it loads.

#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "game/core/Dictionary.h"
#include "game/core/List.h"
#include "game/core/PlayerData.h"

namespace glintora {

class DataManager {
public:
    static DataManager& Instance();

    PlayerData playerData;
    engine::Vector2 CurPhoneCanvasPos{0, 0};
    bool isFinshCallBack = false;
    std::int64_t DaysTotalSecond = 86400;
    std::int64_t WeeksTotalSecond = 604800;
    std::int64_t MonthlyCardTotalSecond = 2592000;
    Dictionary<double, double> levelConfigs;
    Dictionary<double, int> levelStarsConfig;
    Dictionary<double, int> specialLevelStarsConfig;
    Dictionary<double, int> strengthenLevelStarsConfig;
    List<double> useTipLevel;
    List<double> localLevel;
    List<std::string> manMoraIndex{"i", "j", "k"};
    Dictionary<std::string, int> womenMoraIndex{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4},
                                                {"e", 1}, {"f", 2}, {"g", 5}, {"h", 6}};
    List<std::string> CommonName{"_arm",  "_arm_dress1", "_body", "_dress1", "_dress2",
                                 "_hand", "_head",       "_arm2", "_dress3"};
    Dictionary<int, double> moraStreakReward{{5, 50}, {10, 75}, {15, 100}, {20, 125}};
    int moraGender = 0;
    float GrandPrizeStage = 30;
    std::string ver = "0";
    List<double> unlockModeLevels{15, 25, 35, 45, 55, 65, 75, 85};

    // "M-", "F-" or "S-" by playerData.Gender (1, 2, anything else), then
    // playerData.ver: the tag analytics events carry.
    std::string GetVer() const;
    // Whether `index` names one of the male opponent pictures.
    bool GetGender(const std::string& index) const;

    // Back to the values of a fresh start (a new session; tests between
    // cases).
    void Reset() { *this = DataManager(); }

private:
    DataManager() = default;
};

}  // namespace glintora
