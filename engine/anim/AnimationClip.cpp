#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

std::size_t AnimationTrack::keyAt(float time) const {
    // The last key at or before `time` (the first before any key).
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

Vector4 AnimationTrack::valueAt(float time) const {
    if (values.empty())
        return {};
    std::size_t i = keyAt(time);
    if (stepped() || i + 1 >= times.size() || time <= times[i])
        return values[i];
    const float span = times[i + 1] - times[i];
    const float t = span > 0 ? (time - times[i]) / span : 1.0f;
    return Vector4::lerpUnclamped(values[i], values[i + 1], t);
}

}  // namespace engine
