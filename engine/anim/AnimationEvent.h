#pragma once

// A point of an animation that calls a method by name on the animated
// object's components when the playhead passes it. Every event carries a
// string, an int and a float; the method that receives it takes the one it
// was declared with (or none).

#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
};

}  // namespace engine
