/*
 * Turns the JSON of an animator into named clips and refuses the whole document at its first
 * error. Control runs downward: parse walks the states, readState fills one clip, and readTrack,
 * readEvent and readValue fill its parts, each given the JSON place it reads from so that an error
 * can name it. The helpers write into objects local to their caller and report through a Status. A
 * failure can therefore leave such an object half filled, but it is dropped as the error passes
 * up, and callers of parse see a complete controller or an error.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>

#include "engine/resources/JsonValues.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

using json = nlohmann::json;

// The names accepted in a track's "property". The error text in readTrack lists them by hand, so a
// new entry has to be added there and given a case in readValue.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 7> kProperties{{
    {"position", AnimatedProperty::Position},
    {"scale", AnimatedProperty::Scale},
    {"rotation", AnimatedProperty::Rotation},
    {"alpha", AnimatedProperty::Alpha},
    {"color", AnimatedProperty::Color},
    {"active", AnimatedProperty::Active},
    {"sprite", AnimatedProperty::Sprite},
}};

// Parsing state: the file and the JSON place of the value being read.
struct Reader {
    // A reference, so the string passed to parse must outlive the Reader.
    const std::string& file;

    // Joins the three parts into one line, such as "content/Animations/Circle.json:
    // /states/Idle/length: shorter than its last key or event".
    Error fail(const std::string& place, const std::string& message) const {
        return makeError(file + ": " + place + ": " + message);
    }
    // Also establishes that `j` is an object, which the readers rely on when they look up keys
    // afterwards. That is why each of them calls this first.
    Status onlyKeys(const json& j, const std::string& place,
                    std::initializer_list<std::string_view> allowed) const {
        if (!j.is_object())
            return fail(place, "expected an object");
        for (const auto& [key, value] : j.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return fail(place + "/" + key, "unknown key");
        return {};
    }
};

// Packs any property into one Vector4 with unused components at 0, so all tracks share a value
// type. A sprite goes to `sprite` instead and leaves `value` as the caller passed it. The
// JsonValues calls return an error text, empty on success, which the check after the switch turns
// into a located error.
Status readValue(const Reader& r, const json& j, const std::string& place,
                 AnimatedProperty property, Vector4& value, Sprite& sprite) {
    std::string e;
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale:
            if (j.is_number()) {
                const float v = j.get<float>();
                // A single number serves both axes: 2 becomes {2, 2, 0, 0}, the same as [2, 2].
                value = {v, v, 0, 0};
                return {};
            } else {
                Vector2 v;
                e = JsonValues::read(j, v);
                value = {v.x, v.y, 0, 0};
            }
            break;
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Alpha:
            if (!j.is_number())
                return r.fail(place, "expected a number");
            value = {j.get<float>(), 0, 0, 0};
            return {};
        case AnimatedProperty::Color: {
            Color c;
            e = JsonValues::read(j, c);
            value = {c.r, c.g, c.b, c.a};
            break;
        }
        case AnimatedProperty::Active:
            if (!j.is_boolean())
                return r.fail(place, "expected true or false");
            value = {j.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
            return {};
        case AnimatedProperty::Sprite:
            if (j.is_string()) {
                // A string names a sprite to load, and a failed load fails the whole controller
                // here rather than during playback.
                auto s = Resources::loadSprite(j.get<std::string>());
                if (!s)
                    return r.fail(place, s.error().message);
                sprite = s.value();
                return {};
            }
            e = JsonValues::readSprite(j, sprite);
            break;
    }
    if (!e.empty())
        return r.fail(place, e);
    return {};
}

// Fills times and values as parallel lists, one entry per key. The property is settled before the
// keys because it decides how each value is read.
Status readTrack(const Reader& r, const json& j, const std::string& place, AnimationTrack& track) {
    if (auto s = r.onlyKeys(j, place, {"path", "property", "keys"}); !s)
        return s;
    if (j.contains("path")) {
        if (!j["path"].is_string())
            return r.fail(place + "/path", "expected an object path");
        track.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string())
        return r.fail(place + "/property", "expected a property name");
    const std::string prop = j["property"].get<std::string>();
    auto it = std::find_if(kProperties.begin(), kProperties.end(),
                           [&](const auto& p) { return p.first == prop; });
    if (it == kProperties.end())
        return r.fail(place + "/property",
                      "unknown property '" + prop +
                          "' (one of position, scale, rotation, alpha, color, active, sprite)");
    track.property = it->second;
    // An empty list is refused too: readState calls times.back() on every track, which needs at
    // least one key.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return r.fail(place + "/keys", "expected a list of [time, value] keys");
    const json& keys = j["keys"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string kp = place + "/keys/" + std::to_string(i);
        const json& k = keys[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number())
            return r.fail(kp, "expected [time, value]");
        const float t = k[0].get<float>();
        // Written as a negated comparison so that NaN fails as well as negative times.
        if (!(t >= 0))
            return r.fail(kp, "a key's time is 0 or more");
        // Equal times pass, so keys at 0, 0.5, 0.5 are accepted while 0.5 followed by 0.4 is not.
        // The last entry is thus always the latest.
        if (!track.times.empty() && t < track.times.back())
            return r.fail(kp, "key times must not go back");
        Vector4 value;
        Sprite sprite;
        if (auto s = readValue(r, k[1], kp + "/1", track.property, value, sprite); !s)
            return s;
        track.times.push_back(t);
        track.values.push_back(value);
        // Filled for sprite tracks alone, where index i matches times[i]; in other tracks the list
        // stays empty.
        if (track.property == AnimatedProperty::Sprite)
            track.sprites.push_back(std::move(sprite));
    }
    return {};
}

Status readEvent(const Reader& r, const json& j, const std::string& place, AnimationEvent& ev) {
    if (auto s = r.onlyKeys(j, place, {"time", "function", "string", "int", "float"}); !s)
        return s;
    // The contains test must come first, because operator[] on a const JSON object requires the
    // key to exist.
    if (!j.contains("time") || !j["time"].is_number() || !(j["time"].get<float>() >= 0))
        return r.fail(place + "/time", "expected a time of 0 or more");
    ev.time = j["time"].get<float>();
    if (!j.contains("function") || !j["function"].is_string() ||
        j["function"].get<std::string>().empty())
        return r.fail(place + "/function", "expected a method name");
    ev.functionName = j["function"].get<std::string>();
    if (j.contains("string")) {
        if (!j["string"].is_string())
            return r.fail(place + "/string", "expected a text");
        ev.stringParameter = j["string"].get<std::string>();
    }
    if (j.contains("int")) {
        // Judged by the JSON type, so 5 passes but 5.0 is refused.
        if (!j["int"].is_number_integer())
            return r.fail(place + "/int", "expected a whole number");
        // Read as 64 bits so that 2147483648 is seen to be out of range before the narrowing to
        // int.
        const auto v = j["int"].get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX)
            return r.fail(place + "/int", "out of range");
        ev.intParameter = static_cast<int>(v);
    }
    if (j.contains("float")) {
        if (!j["float"].is_number())
            return r.fail(place + "/float", "expected a number");
        ev.floatParameter = j["float"].get<float>();
    }
    return {};
}

Status readState(const Reader& r, const json& j, const std::string& place, AnimationClip& clip) {
    if (auto s = r.onlyKeys(j, place, {"length", "loop", "tracks", "events"}); !s)
        return s;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean())
            return r.fail(place + "/loop", "expected true or false");
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array())
            return r.fail(place + "/tracks", "expected a list of tracks");
        for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
            AnimationTrack track;
            if (auto s =
                    readTrack(r, j["tracks"][i], place + "/tracks/" + std::to_string(i), track);
                !s)
                return s;
            clip.tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array())
            return r.fail(place + "/events", "expected a list of events");
        for (std::size_t i = 0; i < j["events"].size(); ++i) {
            AnimationEvent ev;
            if (auto s = readEvent(r, j["events"][i], place + "/events/" + std::to_string(i), ev);
                !s)
                return s;
            clip.events.push_back(std::move(ev));
        }
        // Events may be listed in any order in the file. The stable sort keeps those with equal
        // times in file order: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    // Finds the latest key or event. Tracks are ascending, so their last key is enough. A state
    // with neither gets 0.
    float last = 0;
    for (const auto& t : clip.tracks)
        last = std::max(last, t.times.back());
    for (const auto& e : clip.events)
        last = std::max(last, e.time);
    clip.length = last;
    if (j.contains("length")) {
        if (!j["length"].is_number() || !(j["length"].get<float>() >= 0))
            return r.fail(place + "/length", "expected a length of 0 or more seconds");
        clip.length = j["length"].get<float>();
        // A given length may add a pause at the end but not cut anything off: with a last key at
        // 1, a length of 1.5 passes and 0.8 fails.
        if (clip.length < last)
            return r.fail(place + "/length", "shorter than its last key or event");
    }
    return {};
}

}  // namespace

Result<std::shared_ptr<const AnimatorController>> AnimatorController::parse(
    const json& root, const std::string& file) {
    Reader r{file};
    if (auto s = r.onlyKeys(root, "", {"defaultState", "states"}); !s)
        return s.error();
    // Stays private to this call until the end, so an early return discards everything read so
    // far.
    auto out = std::make_shared<AnimatorController>();
    out->name = file;
    if (!root.contains("states") || !root["states"].is_object())
        return r.fail("/states", "expected an object of named states");
    for (const auto& [stateName, value] : root["states"].items()) {
        AnimationClip clip;
        clip.name = stateName;
        if (auto s = readState(r, value, "/states/" + stateName, clip); !s)
            return s.error();
        out->states.emplace(stateName, std::move(clip));
    }
    if (root.contains("defaultState")) {
        if (!root["defaultState"].is_string())
            return r.fail("/defaultState", "expected a state name");
        // Checked after the states are read, since the lookup searches those already stored.
        out->defaultState = root["defaultState"].get<std::string>();
        if (!out->state(out->defaultState))
            return r.fail("/defaultState", "no state named '" + out->defaultState + "'");
    }
    // Handed out as pointer to const, so holders can share one controller without changing it.
    return std::shared_ptr<const AnimatorController>(std::move(out));
}

Result<std::shared_ptr<const AnimatorController>> AnimatorController::load(std::string_view path) {
    auto settings = Resources::loadSettings(path);
    if (!settings)
        return settings.error();
    // The built path serves as the controller's name and in error messages; the data itself was
    // already read through Resources.
    return parse(settings.value(), "content/" + std::string(path) + ".json");
}

}  // namespace engine
