/*
 * Converts the player record to and from JSON by walking kPlayerDataFields, whose entries give a
 * field's name, its kind and a pointer to the member. The kind decides which of the pointers is
 * used, so it must agree with the one the entry sets. Writing and reading have a switch each, and
 * a new kind needs a case in both. Reading checks each value strictly, reports failure by an
 * exception and hands over the record only once all fields have passed.
 */
#include "game/server/PlayerDataJson.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/core/PlayerDataFields.h"

namespace glintora {
namespace {

using nlohmann::json;

// JSON has no NaN or infinity, and nlohmann would write them as null, which JsonToNumber refuses.
// The strings keep the value through a round trip.
json NumberToJson(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

// Being noreturn, it lets the readers below end in a call to it without a return value.
[[noreturn]] void Wrong(std::string_view name, const char* what) {
    // nlohmann's from_json reports failures by throwing; Network::LoadData
    // catches it and ends the request with a logged error.
    throw std::invalid_argument("PlayerData." + std::string(name) + ": " + what);
}

// Integers are accepted too, so 3 reads as 3.0. Of strings only the three spellings of
// NumberToJson pass; "12" fails.
double JsonToNumber(const json& v, std::string_view name) {
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (s == "Infinity")
            return std::numeric_limits<double>::infinity();
        if (s == "-Infinity")
            return -std::numeric_limits<double>::infinity();
    }
    Wrong(name, "not a number");
}

template <class Int>
Int JsonToInteger(const json& v, std::string_view name) {
    // True for signed and unsigned integers alike, but not for 5.0, which is stored as a float.
    if (!v.is_number_integer())
        Wrong(name, "not an integer");
    // nlohmann stores parsed non-negative integers as unsigned. They are compared as such, since a
    // value above the int64 maximum would turn negative if read as int64 first.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            Wrong(name, "out of range");
        }
        return static_cast<Int>(u);
    }
    auto i = v.get<std::int64_t>();
    // For int, -3000000000 is below -2147483648 and is refused here rather than cut down by the
    // cast.
    if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) {
        Wrong(name, "out of range");
    }
    return static_cast<Int>(i);
}

}  // namespace

void to_json(json& j, const PlayerData& data) {
    j = json::object();
    for (const auto& f : kPlayerDataFields) {
        const std::string name(f.name);
        switch (f.kind) {
            case PlayerDataFieldKind::Int32:
                j[name] = data.*f.i32;
                break;
            case PlayerDataFieldKind::Int64:
                j[name] = data.*f.i64;
                break;
            case PlayerDataFieldKind::Boolean:
                j[name] = data.*f.b;
                break;
            case PlayerDataFieldKind::Double:
                j[name] = NumberToJson(data.*f.d);
                break;
            case PlayerDataFieldKind::Single:
                j[name] = NumberToJson(data.*f.f);
                break;
            case PlayerDataFieldKind::String:
                j[name] = data.*f.s;
                break;
            case PlayerDataFieldKind::List: {
                json list = json::array();
                const auto& l = data.*f.l;
                // Elements go through NumberToJson one by one, so a single NaN in a list survives
                // as well.
                for (int i = 0; i < l.Count(); ++i)
                    list.push_back(NumberToJson(l[i]));
                j[name] = std::move(list);
                break;
            }
        }
    }
}

void from_json(const json& j, PlayerData& data) {
    if (!j.is_object())
        Wrong("", "the record is not an object");
    // Filled in place of data, so a missing member gets the default of a new record, not what data
    // held before.
    PlayerData out;
    for (const auto& f : kPlayerDataFields) {
        auto it = j.find(std::string(f.name));
        if (it == j.end())
            continue;
        const json& v = *it;
        switch (f.kind) {
            case PlayerDataFieldKind::Int32:
                out.*f.i32 = JsonToInteger<int>(v, f.name);
                break;
            case PlayerDataFieldKind::Int64:
                out.*f.i64 = JsonToInteger<std::int64_t>(v, f.name);
                break;
            case PlayerDataFieldKind::Boolean:
                // Numbers are not taken for booleans: 0 and 1 fail.
                if (!v.is_boolean())
                    Wrong(f.name, "not a boolean");
                out.*f.b = v.get<bool>();
                break;
            case PlayerDataFieldKind::Double:
                out.*f.d = JsonToNumber(v, f.name);
                break;
            case PlayerDataFieldKind::Single:
                // A float written by to_json was widened to double, so narrowing it here gives
                // back the same value.
                out.*f.f = static_cast<float>(JsonToNumber(v, f.name));
                break;
            case PlayerDataFieldKind::String:
                if (!v.is_string())
                    Wrong(f.name, "not a string");
                out.*f.s = v.get<std::string>();
                break;
            case PlayerDataFieldKind::List: {
                if (!v.is_array())
                    Wrong(f.name, "not an array");
                List<double> list;
                // One bad element fails the whole record, and the message names the list's field.
                for (const auto& e : v)
                    list.Add(JsonToNumber(e, f.name));
                out.*f.l = std::move(list);
                break;
            }
        }
    }
    // The last step on purpose: if anything above throws, data is unchanged.
    data = std::move(out);
}

}  // namespace glintora
