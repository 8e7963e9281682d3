#pragma once

// Small stateless helpers shared by the whole game: the text lookup, time
// stamps and date texts, number texts, text-width measuring, pattern checks
// and geometry on user-interface rectangles.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/math/Vector3.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/RectTransform.h"
#include "game/core/SaveFormat.h"

namespace engine {
class Text;
}

namespace glintora {

class Tool {
public:
    // ---- Texts ----------------------------------------------------------

    // The text of row `id` in the column of language index `curLanguage`
    // (an index outside the enumeration reads English). An id missing from
    // the table is an error.
    static engine::Result<std::string> GetLanguageStr(double id, int curLanguage);
    // The same in the player's language (DataManager's playerData.curLanguage).
    static engine::Result<std::string> GetLanguageStr(double id);

    // ---- Time and dates -------------------------------------------------
    // Unix times are seconds since 1970-01-01 00:00:00 UTC; "local" is the
    // process time zone (TZ, as last read by tzset).

    static int64_t GetDateTimeNow();
    // "yyyy-MM-dd HH:mm:ss" in local time. A time outside the years 1 to
    // 9999 is an error.
    static engine::Result<std::string> ConvertLongToDateTime(int64_t timeStamp);
    // Whether `date`, exactly "yyyy-MM-dd-HH:mm:ss", falls on today's local
    // date (IsToday) or in this local month (IsToMonth). An empty text is
    // false; any other text not in the pattern is a format error.
    static engine::Result<bool> IsToday(std::string_view date);
    static engine::Result<bool> IsToMonth(std::string_view date);
    // Calendar days from start's local date to end's local date (negative
    // when end is earlier). A time outside the years 1 to 9999 is an error.
    static engine::Result<int> GetDaysDifference(int64_t startTime, int64_t endTime);
    // "h:mm:ss" (3725 -> "1:02:05", 45 -> "0:00:45").
    static std::string GetTimeFormat(int64_t second);
    // "mm:ss" with whole minutes (75 -> "01:15").
    static std::string GetMinute(double second);

    // ---- Numbers and strings --------------------------------------------

    // "0" before the number's default text below 10 (9 -> "09", 2.5 ->
    // "02.5", -3 -> "0-3"), the default text otherwise.
    static std::string NumberFormat(double num);
    // The reward rounded (half to even) to `decimalPlaces` decimals after
    // scaling to K, M, B or T ("1.5K", "2M"). `decimalPlaces` outside 0..15
    // is an error.
    static engine::Result<std::string> GetRewardFormat(double reward, int decimalPlaces);
    // `key` without any Unicode decimal digit.
    static std::string RemoveNumber(std::string_view key);
    // Only the Unicode decimal digits of `key`; "0" when there are none.
    static std::string RemoveNotNumber(std::string_view key);
    // Every match of the regular expression `regx` in `value`, or none when
    // `value` is empty or white space or nothing matches. An invalid
    // expression is an error.
    static engine::Result<std::optional<std::vector<std::string>>> GetPathPoint(
        std::string_view value, std::string_view regx);
    static bool CheckEmail(std::string_view Email);
    // One or more CJK ideographs (U+4E00 to U+9FA5), ASCII letters or digits.
    static bool CheckNickName(std::string_view name);
    // `targetStr` cut at every occurrence of any of `splits` (characters),
    // empty pieces dropped.
    static std::vector<std::string> GetStringSplit(std::string_view targetStr,
                                                   const std::vector<char32_t>& splits);
    // A random permutation of `ListT` built by inserting each element, in
    // order, at a uniformly random position of the new list; `ListT` is
    // left unchanged.
    template <class T, class Generator>
    static std::vector<T> RandomSortList(const std::vector<T>& ListT, Generator& generator);
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& ListT);

    // ---- Text measuring -------------------------------------------------
    // Widths are in the label's own units (the canvas units its fontSize is
    // given in, before any canvas scaling), through the installed
    // engine::TextMeasurer, with the label's size, style and language. The
    // per-character advances are summed unrounded and the sum is rounded up
    // to whole units, so a width is the smallest whole number of units the
    // text fits in: a prefix StripLength keeps always measures within its
    // width. Without an installed measurer every text measures 0.

    // The width of `str`, or of the label's own text when `str` is empty.
    static int GetTextLeng(const engine::Text& text, std::string_view str = {});
    // The longest prefix of the label's text whose width does not exceed
    // `width`: characters (code points) are added one by one and the first
    // that would push the sum past `width` ends it. Characters that take no
    // room of their own (joiners, selectors, marks) ride with the character
    // before them, so a cut never splits a UTF-8 sequence or an emoji.
    static std::string StripLength(const engine::Text& text, int width);
    // The label's text when it fits in `maxWidth`; otherwise its longest
    // prefix that fits together with `suffix`, followed by `suffix`.
    static std::string StringEllipsis(const engine::Text& text, int maxWidth,
                                      std::string_view suffix);

    // ---- Geometry (in the x-y plane) ------------------------------------

    // 0 when AB or CD is a single point or the lines are parallel
    // (`intersection` untouched). Otherwise writes the lines' intersection
    // into intersection.x and .y (z untouched) and returns 1 when it lies
    // within the x- and y-ranges of both segments (bounds included), else -1.
    static int GetIntersection(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                               engine::Vector3 d, engine::Vector3& intersection);
    // Whether an edge of the closed polygon `corners` crosses an edge of
    // the closed polygon `corners1`.
    static bool GetRectLineIntersect(std::span<const engine::Vector3> corners,
                                     std::span<const engine::Vector3> corners1);

    // ---- Save files -----------------------------------------------------
    // One object per file, in the binary object-graph format of SaveFormat.
    // A save replaces the whole file atomically (the old content survives
    // any failure midway) and logs the file's full path. A load of a missing
    // file is none and creates nothing; a file that cannot be read or
    // decoded, or holds an object of another type, is an error.

    template <Savable T>
    static engine::Status UniversalSaveDataByBF(const std::string& path, const T& t) {
        if (engine::Status s = engine::AtomicFile::write(path, SaveFormat<T>::Encode(t)); !s)
            return s;
        LogSaved(path);
        return engine::Status::success();
    }

    template <Savable T>
    static engine::Result<std::optional<T>> UniversalLoadDataByBF(const std::string& path) {
        auto bytes = engine::AtomicFile::read(path);
        if (!bytes)
            return bytes.error();
        if (!bytes.value())
            return std::optional<T>{};
        auto value = SaveFormat<T>::Decode(*bytes.value());
        if (!value)
            return engine::makeError(path + ": " + value.error().message);
        return std::optional<T>(std::move(value).value());
    }

    // ---- Scene and resources ---------------------------------------------

    // The world position of `rec`'s centre whatever its pivot: the local
    // position moved by ((0.5 - pivot) * size), taken from the parent's
    // space to world space.
    static engine::Vector3 Clear_Pivot_Offset(const engine::RectTransform& rec);
    // The picture numbers of the find-items level screens among the
    // resources: each prefab name in "Prefabs/FindItems/" without
    // "UIFindItemsLevel", as a number, in the order the folder lists them. A
    // name that does not reduce to a number is a format error.
    static engine::Result<std::vector<double>> GetLocalLevel();

private:
    // Logs the full path of a file just saved.
    static void LogSaved(const std::string& path);
};

template <class T, class Generator>
std::vector<T> Tool::RandomSortList(const std::vector<T>& ListT, Generator& generator) {
    std::vector<T> sorted;
    sorted.reserve(ListT.size());
    for (const T& item : ListT) {
        std::uniform_int_distribution<std::size_t> position(0, sorted.size());
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(position(generator)), item);
    }
    return sorted;
}

template <class T>
std::vector<T> Tool::RandomSortList(const std::vector<T>& ListT) {
    thread_local std::mt19937 generator{std::random_device{}()};
    return RandomSortList(ListT, generator);
}

}  // namespace glintora
