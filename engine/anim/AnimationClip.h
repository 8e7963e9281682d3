#pragma once

// One animation: keyframed tracks on the animated object and its children,
// and events at points in time. Values between keys are linear for numbers,
// vectors and colours; `active` and `sprite` hold each key's value until the
// next key. Before the first key a track holds the first value, after the
// last the last.

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class AnimatedProperty {
    Position,  // local position x, y (z kept)
    Scale,     // local scale x, y (z kept)
    Rotation,  // degrees about z
    Alpha,     // the object's graphic (or, without one, its canvas group)
    Color,     // the object's graphic
    Active,    // the object's own active flag
    Sprite     // the object's image
};

struct AnimationTrack {
    std::string path;  // from the animated object ("" is the object itself)
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<float> times;     // ascending
    std::vector<Vector4> values;  // numbers in x; booleans as 0 / 1
    std::vector<Sprite> sprites;  // Sprite tracks

    // The value at `time` (interpolated or held as the property wants).
    Vector4 valueAt(float time) const;
    // The key in effect at `time` for held properties.
    std::size_t keyAt(float time) const;
    bool stepped() const {
        return property == AnimatedProperty::Active || property == AnimatedProperty::Sprite;
    }
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // ascending by time
};

}  // namespace engine
