#pragma once

// The named states of an animator, loaded from content
// ("Animations/Circle" is content/Animations/Circle.json):
//
//   {"defaultState": "Idle",
//    "states": {
//      "Idle": {"length": 1, "loop": true,
//               "tracks": [{"path": "imgArm", "property": "rotation",
//                           "keys": [[0, 0], [0.5, 30], [1, 0]]}],
//               "events": [{"time": 0.5, "function": "Play", "string": "play"}]}}}
//
// Properties: position and scale ([x, y] or a number for both), rotation
// (degrees), alpha (0..1), color, active (true/false), sprite
// ("Atlas/Name:sprite" or an inline sprite). Key times ascend; a state's
// length defaults to its last key or event. Loading is strict like every
// other asset: an unknown key or a misfit value is an error naming the file
// and the place, and nothing is loaded.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Result.h"

namespace engine {

class AnimatorController {
public:
    std::string name;
    std::string defaultState;  // empty: nothing plays until Play
    std::map<std::string, AnimationClip, std::less<>> states;

    const AnimationClip* state(std::string_view stateName) const {
        auto it = states.find(stateName);
        return it == states.end() ? nullptr : &it->second;
    }

    // From content by path.
    static Result<std::shared_ptr<const AnimatorController>> load(std::string_view path);
    // From parsed JSON; `file` names the source in errors.
    static Result<std::shared_ptr<const AnimatorController>> parse(const nlohmann::json& root,
                                                                   const std::string& file);
};

}  // namespace engine
