#pragma once

// Everything the game knows about the player: one record, owned by
// DataManager, saved to "PlayerData.txt" with its fields as the members of a
// class record, under these names and in this order.

#include <cstdint>
#include <string>

#include "game/core/List.h"

namespace glintora {

struct PlayerData {
    int UserId = 0;
    std::string adid = "";
    bool isOrganic = true;
    std::string chanel = "";
    std::string UserName = "";
    std::string Password = "";
    std::string NickName = "";
    std::int64_t setUpTime = 0;
    bool isFirstLogin = true;
    bool isFirstLoading = true;
    double TipsNum = 0;
    int curLanguage = 1;
    std::int64_t day_end = 0;
    std::int64_t day_end_last = 0;
    std::int64_t week_end = 0;
    std::int64_t week_end_last = 0;
    float musicVolum = 1;
    float soundVolum = 0.5f;
    double UnlockHightestLevel = 1;
    double EnterHightestLevel = 0;
    double PassHighestLevel = 0;
    bool isVip = false;
    bool isAppReviewed = false;
    int Gender = 0;
    bool isVibrate = true;
    std::string ver = "0";
    std::string version = "1.0.1";
    bool IsFirstIntoFindItems = true;
    bool UnlockFindItems = false;
    double UnlockHightestFindItemsLevel = 1;
    double EnterHightestFindItemsLevel = 0;
    bool IsGotGrandPrize = false;
    std::int64_t GrandPrizeEndTime = 0;
    int GrandPrizePassStage = 0;
    double ShowAdsTotalTimes = 0;
    double SuccessiveNoAdsStages = 0;
    bool IsFinishGuide = false;
    int GuideStep = 0;
    List<double> UnlockHightestSpecialLevels;
    List<double> UnlockHightestStrengthenLevels;

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace glintora
