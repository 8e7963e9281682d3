/*
 * Turns the six save files of a directory into one JSON document and back. Dump() loads each file
 * through Tool and appends it as a member, with null for an absent one. Write() first converts the
 * whole document to typed values and only then saves them, removing a file whose member is null.
 * The printing and reading helpers are counterparts: NaN and the infinities, which JSON numbers
 * cannot express, travel as strings both ways. The kPlayerDataFields table drives both directions
 * for the player record, so names and kinds are taken from one place.
 */
#include "SaveDocument.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "JsonDocumentReader.h"
#include "engine/core/NumberText.h"
#include "game/core/DataPath.h"
#include "game/core/Dictionary.h"
#include "game/core/List.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataFields.h"
#include "game/core/Tool.h"

namespace savestool {

namespace {

using glintora::Dictionary;
using glintora::List;
using glintora::PlayerData;
using glintora::PlayerDataFieldKind;
using glintora::Tool;
using Json = nlohmann::ordered_json;

constexpr const char* kPlayerData = "PlayerData";
constexpr const char* kLevelConfig = "LevelConfig";
constexpr const char* kTipsLevel = "TipsLevel";
// The position matters: Write() keeps the converted file i in stars[i], an array of three, so
// another name here needs that array and its loops to grow too.
constexpr const char* kStarFiles[] = {"LevelStarConfig", "SpecialLevelStarsConfig",
                                      "StrengthenLevelStarsConfig"};
// Must hold each name that Dump() writes. Write() refuses names that are not listed, so one left
// out here could be dumped but not written back.
constexpr const char* kAllFiles[] = {kPlayerData,
                                     kLevelConfig,
                                     kTipsLevel,
                                     "LevelStarConfig",
                                     "SpecialLevelStarsConfig",
                                     "StrengthenLevelStarsConfig"};

// PathOf("saves", "TipsLevel") gives "saves/TipsLevel.txt".
std::string PathOf(const std::string& dir, std::string_view name) {
    return dir + "/" + std::string(name) + ".txt";
}

// ---- Writing JSON text ------------------------------------------------------

void Quote(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // char may be signed, and then the bytes of a UTF-8 character above 0x7F would be negative
        // and pass for control characters below. As unsigned they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Shortest digits that read back to the same bits, always with a point or an
// exponent so that a JSON reader takes it for a floating-point number.
template <class F>
void Number(std::string& out, F v) {
    // JSON has no number for these values, so they are written as the strings that SpecialNumber()
    // reads back.
    if (std::isnan(v)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buffer[64];
    // The type of v decides the digits: the float nearest 0.1 prints as 0.1, but widened to double
    // first it would print as 0.10000000149011612. A float must therefore reach this point as a
    // float.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    // 5 becomes "5.0", while "1e+20" stays as it is. It matters for negative zero as well: "-0"
    // would be read as an integer and lose its sign.
    if (text.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

void DoubleArray(std::string& out, const List<double>& list) {
    out += '[';
    for (int i = 0; i < list.Count(); ++i) {
        if (i != 0)
            out += ", ";
        Number(out, list[i]);
    }
    out += ']';
}

// Int values are printed without a fraction because ToInteger() refuses floating-point numbers
// when the document is read back. The indents fit a member of the outer object: entries at four
// spaces, the closing brace at two.
template <class V>
void Map(std::string& out, const Dictionary<double, V>& map) {
    if (map.Count() == 0) {
        out += "{}";
        return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first)
            out += ",\n";
        first = false;
        out += "    ";
        // A JSON member name must be a string, so the number key is quoted. KeyOf() has to be able
        // to read whatever text is written here.
        Quote(out, engine::toDotNetString(key));
        out += ": ";
        if constexpr (std::is_same_v<V, int>) {
            out += std::to_string(value);
        } else {
            Number(out, value);
        }
    }
    out += "\n  }";
}

void Player(std::string& out, const PlayerData& p) {
    out += "{\n";
    bool first = true;
    // The table gives the order of the members, and the kind of an entry tells which of its member
    // pointers to follow.
    for (const auto& f : glintora::kPlayerDataFields) {
        if (!first)
            out += ",\n";
        first = false;
        out += "    ";
        Quote(out, f.name);
        out += ": ";
        switch (f.kind) {
            case PlayerDataFieldKind::Int32:
                out += std::to_string(p.*f.i32);
                break;
            case PlayerDataFieldKind::Int64:
                out += std::to_string(p.*f.i64);
                break;
            case PlayerDataFieldKind::Boolean:
                out += p.*f.b ? "true" : "false";
                break;
            case PlayerDataFieldKind::Double:
                Number(out, p.*f.d);
                break;
            case PlayerDataFieldKind::Single:
                // Passes the float itself, so the text has the shortest digits for a float;
                // ToFloat() undoes this when reading.
                Number(out, p.*f.f);
                break;
            case PlayerDataFieldKind::String:
                Quote(out, p.*f.s);
                break;
            case PlayerDataFieldKind::List:
                DoubleArray(out, p.*f.l);
                break;
        }
    }
    out += "\n  }";
}

// There are three outcomes: an error, an empty optional, which DumpFile() prints as null, or the
// loaded value.
template <class T>
engine::Result<std::optional<T>> Load(const std::string& dir, std::string_view name) {
    return Tool::UniversalLoadDataByBF<T>(PathOf(dir, name));
}

// ---- Reading JSON values ----------------------------------------------------

// Errors while reading the document name the file the entry stands for.
struct Context {
    std::string file;
    engine::Error error(const std::string& what) const {
        return engine::makeError(file + ": " + what);
    }
};

// Serves both values and map keys. The spelling must match exactly; for other text the caller
// decides what it means.
std::optional<double> SpecialNumber(std::string_view text) {
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

engine::Result<double> ToDouble(const Json& v, const Context& c, const std::string& what) {
    if (v.is_number_float())
        return v.get<double>();
    if (v.is_number_integer())
        return static_cast<double>(v.get<std::int64_t>());
    if (v.is_number_unsigned())
        return static_cast<double>(v.get<std::uint64_t>());
    // Only the three special names are taken from a string. Any other text, even a quoted "1.5",
    // goes on to the error.
    if (v.is_string()) {
        if (auto special = SpecialNumber(v.get_ref<const std::string&>()))
            return *special;
    }
    return c.error(what + " must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", not " +
                   v.dump());
}

// The float whose shortest text reads as `d`: a double read from that text
// and narrowed can land one step off.
float ToFloat(double d) {
    const auto f = static_cast<float>(d);
    if (!std::isfinite(f))
        return f;
    // Looks for the float that Number() would have printed as this value, trying the nearest one
    // first and then its two neighbours. For 0.1 the nearest float prints as "0.1", which reads
    // back as the same double, so it is returned at once.
    for (const float candidate : {f, std::nextafter(f, -INFINITY), std::nextafter(f, INFINITY)}) {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, candidate);
        double back = 0;
        std::from_chars(buffer, end, back);
        if (back == d)
            return candidate;
    }
    // No candidate matches when the document gives more digits than a float's shortest text has,
    // such as 0.123456789; the nearest float is then used.
    return f;
}

// Accepts only numbers written as integers: 5.0 is a floating-point value to the library and
// matches neither branch. For int, 3000000000 is above 2147483647 and is refused, not wrapped.
template <class I>
engine::Result<I> ToInteger(const Json& v, const Context& c, const std::string& what) {
    constexpr I lo = std::numeric_limits<I>::min();
    constexpr I hi = std::numeric_limits<I>::max();
    const std::string range =
        " must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
    // The library counts unsigned numbers as integers too, so they are excluded here. Its parser
    // stores -5 as signed and 5 as unsigned, which sends them to different branches.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        const auto n = v.get<std::int64_t>();
        if (n >= lo && n <= hi)
            return static_cast<I>(n);
    } else if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        // An unsigned value needs no lower check. The limit is converted to the same unsigned type
        // so that both sides compare without a sign.
        if (n <= static_cast<std::uint64_t>(hi))
            return static_cast<I>(n);
    }
    return c.error(what + range + ", not " + v.dump());
}

engine::Result<List<double>> ToList(const Json& v, const Context& c, const std::string& what) {
    if (!v.is_array())
        return c.error(what + " must be an array of numbers, not " + v.dump());
    List<double> list;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The position goes into the name, so a bad third element is reported as "the list[2] must
        // be a number".
        auto d = ToDouble(v[i], c, what + "[" + std::to_string(i) + "]");
        if (!d)
            return d.error();
        list.Add(d.value());
    }
    return list;
}

engine::Result<double> KeyOf(const std::string& text, const Context& c) {
    if (auto special = SpecialNumber(text))
        return *special;
    double d = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, d);
    // The whole text must be used up: "12x" stops at the x and is refused, as are an empty key,
    // one with a leading space and one out of range, such as "1e999".
    if (text.empty() || ec != std::errc() || ptr != end)
        return c.error("key \"" + text + "\" is not a number");
    return d;
}

// The first bad key or value ends the conversion with an error, so a partly filled map is never
// returned.
template <class V>
engine::Result<Dictionary<double, V>> ToMap(const Json& v, const Context& c) {
    if (!v.is_object())
        return c.error("must be an object of level number to value, not " + v.dump());
    Dictionary<double, V> map;
    for (const auto& [text, value] : v.items()) {
        auto key = KeyOf(text, c);
        if (!key)
            return key.error();
        const std::string what = "the value of key \"" + text + "\"";
        V parsed{};
        if constexpr (std::is_same_v<V, int>) {
            auto n = ToInteger<int>(value, c, what);
            if (!n)
                return n.error();
            parsed = n.value();
        } else {
            auto d = ToDouble(value, c, what);
            if (!d)
                return d.error();
            parsed = d.value();
        }
        // Different texts can name the same number: "1" and "1.0" are distinct keys to the JSON
        // reader, but both become 1, and the second Add() fails.
        if (!map.Add(key.value(), parsed))
            return c.error("key \"" + text + "\" names a level already given");
    }
    return map;
}

engine::Result<PlayerData> ToPlayer(const Json& v, const Context& c) {
    if (!v.is_object())
        return c.error("must be an object of the record's fields, not " + v.dump());
    // Together with the search for missing fields below, this requires exactly the names in the
    // table. It runs first so that a misspelled field is reported as unknown under the name that
    // was typed.
    for (const auto& [name, value] : v.items()) {
        bool known = false;
        for (const auto& f : glintora::kPlayerDataFields)
            known = known || f.name == name;
        if (!known)
            return c.error("unknown field \"" + name + "\"");
    }
    PlayerData p;
    for (const auto& f : glintora::kPlayerDataFields) {
        const std::string name(f.name);
        auto it = v.find(name);
        if (it == v.end())
            return c.error("field \"" + name + "\" is missing");
        const Json& x = *it;
        const std::string what = "field \"" + name + "\"";
        switch (f.kind) {
            case PlayerDataFieldKind::Int32: {
                auto n = ToInteger<int>(x, c, what);
                if (!n)
                    return n.error();
                p.*f.i32 = n.value();
                break;
            }
            case PlayerDataFieldKind::Int64: {
                auto n = ToInteger<std::int64_t>(x, c, what);
                if (!n)
                    return n.error();
                p.*f.i64 = n.value();
                break;
            }
            case PlayerDataFieldKind::Boolean:
                if (!x.is_boolean())
                    return c.error(what + " must be true or false, not " + x.dump());
                p.*f.b = x.get<bool>();
                break;
            case PlayerDataFieldKind::Double:
            case PlayerDataFieldKind::Single: {
                auto d = ToDouble(x, c, what);
                if (!d)
                    return d.error();
                // The break leaves the switch, so the range checks below apply only to Single
                // fields.
                if (f.kind == PlayerDataFieldKind::Double) {
                    p.*f.d = d.value();
                    break;
                }
                // A float field holds less than the document can say: refuse
                // what it would store as something else.
                const float narrowed = ToFloat(d.value());
                // 1e39 is finite as a double but has no finite float, so it is refused. An
                // infinity asked for by name is not finite to begin with and passes.
                if (std::isfinite(d.value()) && !std::isfinite(narrowed))
                    return c.error(what + " is beyond the range of a float: " + x.dump());
                // 1e-50 would narrow to 0 and is refused; a 0 in the document is accepted.
                if (d.value() != 0 && narrowed == 0)
                    return c.error(
                        what + " is too small for a float (it would be stored as 0): " + x.dump());
                p.*f.f = narrowed;
                break;
            }
            case PlayerDataFieldKind::String:
                if (!x.is_string())
                    return c.error(what + " must be a string, not " + x.dump());
                p.*f.s = x.get<std::string>();
                break;
            case PlayerDataFieldKind::List: {
                auto l = ToList(x, c, what);
                if (!l)
                    return l.error();
                p.*f.l = std::move(l).value();
                break;
            }
        }
    }
    return p;
}

// Appends the member `name`: the file `name` of `dir` as `write` prints it,
// or null when there is no such file.
template <class T>
engine::Status DumpFile(std::string& out, const std::string& dir, const char* name,
                        void (*write)(std::string&, const T&)) {
    // Relies on Dump() starting with the two characters "{\n": anything longer means a member has
    // been written and needs a comma after it.
    out += out.size() > 2 ? ",\n  " : "  ";
    Quote(out, name);
    out += ": ";
    // On an error `out` already ends in a member without a value, so the caller has to discard the
    // text.
    auto value = Load<T>(dir, name);
    if (!value)
        return value.error();
    if (value.value()) {
        write(out, *value.value());
    } else {
        out += "null";
    }
    return engine::Status::success();
}

}  // namespace

// Writes the members in the order of kAllFiles. The first file that fails to load ends the dump
// with its error, and no partial document is returned; a file that is merely absent does not.
engine::Result<std::string> SaveDocument::Dump(const std::string& dir) {
    std::string out = "{\n";
    if (engine::Status s = DumpFile<PlayerData>(out, dir, kPlayerData, Player); !s)
        return s.error();
    if (engine::Status s =
            DumpFile<Dictionary<double, double>>(out, dir, kLevelConfig, Map<double>);
        !s)
        return s.error();
    if (engine::Status s = DumpFile<List<double>>(out, dir, kTipsLevel, DoubleArray); !s)
        return s.error();
    for (const char* name : kStarFiles) {
        if (engine::Status s = DumpFile<Dictionary<double, int>>(out, dir, name, Map<int>); !s)
            return s.error();
    }
    out += "\n}\n";
    return out;
}

// Works in three stages: the set of names is checked, then every value is converted, then the
// files are saved or removed. New checks belong before the last stage.
engine::Status SaveDocument::Write(const std::string& dir, std::string_view json) {
    auto read = JsonDocumentReader::Read(json);
    if (!read)
        return read.error();
    Json doc = std::move(read).value();
    if (!doc.is_object())
        return engine::makeError("the document must be a JSON object of the six save files");
    for (const auto& [name, value] : doc.items()) {
        bool known = false;
        for (const char* f : kAllFiles)
            known = known || name == f;
        if (!known)
            return engine::makeError("the document names an unknown save file \"" + name + "\"");
    }
    for (const char* name : kAllFiles) {
        // Absence has to be refused here: doc[name] further down would insert a null for a missing
        // member, and null means that the file is to be removed.
        if (!doc.contains(name)) {
            return engine::makeError(PathOf(dir, name) +
                                     ": missing from the document (null removes the file)");
        }
    }

    // Everything is checked before the first file changes.
    std::optional<PlayerData> player;
    // These stay empty for a null member, which save() below takes as the order to remove the
    // file.
    std::optional<Dictionary<double, double>> levels;
    std::optional<List<double>> tips;
    std::optional<Dictionary<double, int>> stars[3];
    if (const Json& v = doc[kPlayerData]; !v.is_null()) {
        // The path is passed along as context, so every message about this entry starts with the
        // file it stands for.
        auto p = ToPlayer(v, {PathOf(dir, kPlayerData)});
        if (!p)
            return p.error();
        player = std::move(p).value();
    }
    if (const Json& v = doc[kLevelConfig]; !v.is_null()) {
        auto m = ToMap<double>(v, {PathOf(dir, kLevelConfig)});
        if (!m)
            return m.error();
        levels = std::move(m).value();
    }
    if (const Json& v = doc[kTipsLevel]; !v.is_null()) {
        auto l = ToList(v, {PathOf(dir, kTipsLevel)}, "the list");
        if (!l)
            return l.error();
        tips = std::move(l).value();
    }
    for (int i = 0; i < 3; ++i) {
        if (const Json& v = doc[kStarFiles[i]]; !v.is_null()) {
            auto m = ToMap<int>(v, {PathOf(dir, kStarFiles[i])});
            if (!m)
                return m.error();
            stars[i] = std::move(m).value();
        }
    }

    // Generic because each file holds a different type; it needs only an optional whose content
    // Tool can save.
    const auto save = [&](const char* name, const auto& value) -> engine::Status {
        const std::string path = PathOf(dir, name);
        if (value)
            return Tool::UniversalSaveDataByBF(path, *value);
        std::error_code ec;
        // Removing a file that does not exist sets no error, so a document dumped from a directory
        // with absent files can be written back to it.
        std::filesystem::remove(path, ec);
        if (ec)
            return engine::makeError(path + ": cannot remove: " + ec.message());
        return engine::Status::success();
    };
    // The files are handled in a fixed order, and the first failure returns at once: those before
    // it have been changed, those after it have not.
    if (engine::Status s = save(kPlayerData, player); !s)
        return s;
    if (engine::Status s = save(kLevelConfig, levels); !s)
        return s;
    if (engine::Status s = save(kTipsLevel, tips); !s)
        return s;
    for (int i = 0; i < 3; ++i) {
        if (engine::Status s = save(kStarFiles[i], stars[i]); !s)
            return s;
    }
    return engine::Status::success();
}

}  // namespace savestool
