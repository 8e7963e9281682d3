/*
 * Converts JSON values into vectors, colours and sprites, reporting problems as text instead of
 * throwing. The vector readers and the array form of a colour go through one checked float reader
 * that fills a local buffer; readSprite dispatches on each key and uses the other readers for its
 * parts. The caller's output is assigned only after the whole value has been accepted, so a failed
 * read leaves it as it was.
 */
#include "engine/resources/JsonValues.h"

#include <array>

namespace engine {

namespace {

// `out` needs room for maxCount floats. Slots past the end of a shorter array keep what the caller
// put there, which is how optional trailing numbers get their defaults. A bad element leaves the
// earlier ones already written, so callers pass a scratch buffer.
std::string readFloats(const nlohmann::json& j, std::size_t minCount, std::size_t maxCount,
                       float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return "expected an array of " + std::to_string(minCount) +
               (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            return "expected a number at index " + std::to_string(i);
        out[i] = j[i].get<float>();
    }
    return {};
}

// The position of the matching name is cast to the enum, so `names` must follow the order of the
// enumerators, counted from 0: in the sprite kinds, "Emoji" at index 2 gives the value 2.
template <class E, std::size_t N>
std::string readEnum(const nlohmann::json& j, const std::array<const char*, N>& names, E& out) {
    if (!j.is_string())
        return "expected a name";
    for (std::size_t i = 0; i < N; ++i)
        if (j.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return {};
        }
    std::string all;
    for (auto* n : names)
        all += std::string(all.empty() ? "" : ", ") + n;
    return "unknown value '" + j.get<std::string>() + "' (one of " + all + ")";
}

}  // namespace

std::string JsonValues::read(const nlohmann::json& j, Vector2& out) {
    float v[2] = {};
    auto e = readFloats(j, 2, 2, v);
    if (e.empty())
        out = {v[0], v[1]};
    return e;
}

std::string JsonValues::read(const nlohmann::json& j, Vector3& out) {
    // Two numbers are enough: [3, 4] becomes (3, 4, 0).
    float v[3] = {0, 0, 0};
    auto e = readFloats(j, 2, 3, v);
    if (e.empty())
        out = {v[0], v[1], v[2]};
    return e;
}

std::string JsonValues::read(const nlohmann::json& j, Vector4& out) {
    float v[4] = {};
    auto e = readFloats(j, 4, 4, v);
    if (e.empty())
        out = {v[0], v[1], v[2], v[3]};
    return e;
}

std::string JsonValues::read(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        auto c = Color::fromHex(j.get<std::string>());
        if (!c)
            return "malformed colour '" + j.get<std::string>() +
                   "' (expected #RRGGBB or #RRGGBBAA)";
        out = *c;
        return {};
    }
    // Alpha is preset to 1, so [1, 0, 0] is an opaque red. The range of the numbers is not
    // checked.
    float v[4] = {1, 1, 1, 1};
    auto e = readFloats(j, 3, 4, v);
    // The array reader's message is replaced because it would not mention that a hex string is
    // accepted too.
    if (!e.empty())
        return "expected a colour: \"#RRGGBB\" or [r, g, b(, a)]";
    out = {v[0], v[1], v[2], v[3]};
    return {};
}

std::string JsonValues::readSprite(const nlohmann::json& j, Sprite& out) {
    static const std::array<const char*, 4> kinds{"Panel", "Shape", "Emoji", "Image"};
    static const std::array<const char*, 10> shapes{"Rect",     "RoundedRect", "Circle", "Ring",
                                                    "Triangle", "Star",        "Heart",  "Check",
                                                    "Cross",    "Arrow"};
    if (!j.is_object())
        return "expected a sprite object";
    // Settings are gathered in a fresh sprite, so those absent from the JSON get the Sprite
    // defaults and not the previous contents of `out`.
    Sprite s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        std::string e;
        if (k == "name") {
            if (!v.is_string())
                e = "expected a string";
            else
                s.name = v.get<std::string>();
        } else if (k == "kind") {
            e = readEnum(v, kinds, s.kind);
        } else if (k == "color") {
            e = read(v, s.color);
        } else if (k == "color2") {
            // A second colour implies a gradient. nlohmann::json visits keys in sorted order, so
            // "gradient" comes after "color2" and an explicit false still wins.
            e = read(v, s.color2);
            s.gradient = true;
        } else if (k == "gradient") {
            if (!v.is_boolean())
                e = "expected true or false";
            else
                s.gradient = v.get<bool>();
        } else if (k == "shape") {
            e = readEnum(v, shapes, s.shape);
            // The kind is inferred only when the object has no "kind" of its own. If several of
            // "emoji", "image" and "shape" appear without it, the last in sorted order, "shape",
            // decides.
            if (e.empty() && !j.contains("kind"))
                s.kind = SpriteKind::Shape;
        } else if (k == "cornerRadius" || k == "outline") {
            if (!v.is_number())
                e = "expected a number";
            else
                (k == "cornerRadius" ? s.cornerRadius : s.outline) = v.get<float>();
        } else if (k == "emoji") {
            if (!v.is_string())
                e = "expected a string";
            else
                s.emoji = v.get<std::string>();
            if (e.empty() && !j.contains("kind"))
                s.kind = SpriteKind::Emoji;
        } else if (k == "image") {
            if (!v.is_string())
                e = "expected a content path";
            else
                s.imagePath = v.get<std::string>();
            if (e.empty() && !j.contains("kind"))
                s.kind = SpriteKind::Image;
        } else if (k == "region") {
            float r[4] = {};
            e = readFloats(v, 4, 4, r);
            // Fractions are cut off towards zero, so 10.7 becomes 10.
            if (e.empty())
                s.region = {static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]),
                            static_cast<int>(r[3])};
        } else if (k == "size") {
            e = read(v, s.size);
        } else {
            e = "unknown sprite setting";
        }
        if (!e.empty())
            return k + ": " + e;
    }
    out = std::move(s);
    return {};
}

}  // namespace engine
