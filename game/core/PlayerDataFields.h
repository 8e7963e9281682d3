/*
 * Lets generic code visit a player record field by field without naming the fields. The
 * DescribeField overloads turn a name and a member pointer into a row, with the pointer's type
 * deciding the row's kind. Code that walks the table switches on the kind and then follows the
 * matching pointer, as in record.*field.i32. A member added to PlayerData needs a row at the same
 * position here, and the count at the end raised.
 */
#pragma once

// The fields of PlayerData by name, type and member pointer, in declaration
// order: the order of the members in the save file. The save encoding and
// the save tool's JSON both walk this table.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "game/core/List.h"
#include "game/core/PlayerData.h"

namespace glintora {

// The tag that says which pointer of a PlayerDataField may be followed. Int32 and Int64, like
// Single and Double, stay apart because they have different widths in the save.
enum class PlayerDataFieldKind : std::uint8_t {
    Int32,
    Int64,
    Boolean,
    Double,
    Single,
    String,
    List
};

// A row made by DescribeField has one non-null pointer, the one that goes with its kind. The
// others keep their null defaults and must not be followed, so check kind first.
struct PlayerDataField {
    std::string_view name;
    PlayerDataFieldKind kind;
    int PlayerData::*i32 = nullptr;
    std::int64_t PlayerData::*i64 = nullptr;
    bool PlayerData::*b = nullptr;
    double PlayerData::*d = nullptr;
    float PlayerData::*f = nullptr;
    std::string PlayerData::*s = nullptr;
    List<double> PlayerData::*l = nullptr;
};

// Overload resolution picks the kind: &PlayerData::UserId is a pointer to an int member and lands
// here. Changing a member's type therefore changes its kind in the save too, and older files then
// fail the type check on reading.
constexpr PlayerDataField DescribeField(std::string_view n, int PlayerData::*p) {
    PlayerDataField f{n, PlayerDataFieldKind::Int32};
    f.i32 = p;
    return f;
}
// Takes the time fields such as day_end, which need 64 bits.
constexpr PlayerDataField DescribeField(std::string_view n, std::int64_t PlayerData::*p) {
    PlayerDataField f{n, PlayerDataFieldKind::Int64};
    f.i64 = p;
    return f;
}
constexpr PlayerDataField DescribeField(std::string_view n, bool PlayerData::*p) {
    PlayerDataField f{n, PlayerDataFieldKind::Boolean};
    f.b = p;
    return f;
}
// Level numbers and counters such as TipsNum are doubles in the record, so they come here and not
// to the int overload.
constexpr PlayerDataField DescribeField(std::string_view n, double PlayerData::*p) {
    PlayerDataField f{n, PlayerDataFieldKind::Double};
    f.d = p;
    return f;
}
// Single is the .NET name for a 32-bit float; the two volume fields use it.
constexpr PlayerDataField DescribeField(std::string_view n, float PlayerData::*p) {
    PlayerDataField f{n, PlayerDataFieldKind::Single};
    f.f = p;
    return f;
}
constexpr PlayerDataField DescribeField(std::string_view n, std::string PlayerData::*p) {
    PlayerDataField f{n, PlayerDataFieldKind::String};
    f.s = p;
    return f;
}
// Lists of double are the one list type with an overload; a list of another element type would not
// compile in the table.
constexpr PlayerDataField DescribeField(std::string_view n, List<double> PlayerData::*p) {
    PlayerDataField f{n, PlayerDataFieldKind::List};
    f.l = p;
    return f;
}

// In declaration order: the order of the members in the file.
inline constexpr PlayerDataField kPlayerDataFields[] = {
    DescribeField("UserId", &PlayerData::UserId),
    DescribeField("adid", &PlayerData::adid),
    DescribeField("isOrganic", &PlayerData::isOrganic),
    DescribeField("chanel", &PlayerData::chanel),
    DescribeField("UserName", &PlayerData::UserName),
    DescribeField("Password", &PlayerData::Password),
    DescribeField("NickName", &PlayerData::NickName),
    DescribeField("setUpTime", &PlayerData::setUpTime),
    DescribeField("isFirstLogin", &PlayerData::isFirstLogin),
    DescribeField("isFirstLoading", &PlayerData::isFirstLoading),
    DescribeField("TipsNum", &PlayerData::TipsNum),
    DescribeField("curLanguage", &PlayerData::curLanguage),
    DescribeField("day_end", &PlayerData::day_end),
    DescribeField("day_end_last", &PlayerData::day_end_last),
    DescribeField("week_end", &PlayerData::week_end),
    DescribeField("week_end_last", &PlayerData::week_end_last),
    DescribeField("musicVolum", &PlayerData::musicVolum),
    DescribeField("soundVolum", &PlayerData::soundVolum),
    DescribeField("UnlockHightestLevel", &PlayerData::UnlockHightestLevel),
    DescribeField("EnterHightestLevel", &PlayerData::EnterHightestLevel),
    DescribeField("PassHighestLevel", &PlayerData::PassHighestLevel),
    DescribeField("isVip", &PlayerData::isVip),
    DescribeField("isAppReviewed", &PlayerData::isAppReviewed),
    DescribeField("Gender", &PlayerData::Gender),
    DescribeField("isVibrate", &PlayerData::isVibrate),
    DescribeField("ver", &PlayerData::ver),
    DescribeField("version", &PlayerData::version),
    DescribeField("IsFirstIntoFindItems", &PlayerData::IsFirstIntoFindItems),
    DescribeField("UnlockFindItems", &PlayerData::UnlockFindItems),
    DescribeField("UnlockHightestFindItemsLevel", &PlayerData::UnlockHightestFindItemsLevel),
    DescribeField("EnterHightestFindItemsLevel", &PlayerData::EnterHightestFindItemsLevel),
    DescribeField("IsGotGrandPrize", &PlayerData::IsGotGrandPrize),
    DescribeField("GrandPrizeEndTime", &PlayerData::GrandPrizeEndTime),
    DescribeField("GrandPrizePassStage", &PlayerData::GrandPrizePassStage),
    DescribeField("ShowAdsTotalTimes", &PlayerData::ShowAdsTotalTimes),
    DescribeField("SuccessiveNoAdsStages", &PlayerData::SuccessiveNoAdsStages),
    DescribeField("IsFinishGuide", &PlayerData::IsFinishGuide),
    DescribeField("GuideStep", &PlayerData::GuideStep),
    DescribeField("UnlockHightestSpecialLevels", &PlayerData::UnlockHightestSpecialLevels),
    DescribeField("UnlockHightestStrengthenLevels", &PlayerData::UnlockHightestStrengthenLevels),
};
// Counts the rows only. It does not look at PlayerData, so a member without a row still compiles
// but is neither saved nor loaded.
static_assert(std::size(kPlayerDataFields) == 40);

}  // namespace glintora
