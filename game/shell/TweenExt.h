#pragma once

// Tween shortcuts the windows use: the delay timer most screens run their
// next step on, curved fly-to moves, a vector helper and three time texts.

#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/time/Tween.h"

namespace engine {
class Transform;
}

namespace glintora {

class TweenExt {
public:
    // A timer on `tf`: it changes nothing and completes after `duration`
    // seconds. Killing `tf`'s tweens cancels it, which is how a closing
    // screen drops its pending steps.
    static engine::TweenHandle DoDelay(engine::Transform& tf, float duration);

    // A curved move of `tf` to `endPos` (world position) in `duration`
    // seconds. Without `dir` the side is random (true when a uniform integer
    // from 0 to 9999 exceeds 5000); without `ang` the bend angle is random on
    // that side (10 to 60 degrees).
    static engine::TweenHandle DoBezierMove(engine::Transform& tf, engine::Vector3 endPos,
                                            float duration);
    static engine::TweenHandle DoBezierMove(engine::Transform& tf, engine::Vector3 endPos,
                                            float duration, bool dir);
    static engine::TweenHandle DoBezierMove(engine::Transform& tf, engine::Vector3 endPos,
                                            float duration, bool dir, float ang);

    // (x, y, y) of the input.
    static engine::Vector3 Copy(engine::Vector3 self);

    // |v| mod 60 with at least two digits ("05").
    static std::string ToSecond(std::int64_t self);
    // Whole minutes, ":", seconds with two digits: 125 gives "2:05".
    static std::string ToMinute(std::int64_t self);
    // "hh:mm:ss", each at least two digits. Minutes are split off only above
    // 60 seconds and hours only above 60 minutes, so exactly 60 seconds
    // reads "00:00:60" and 3600 reads "00:60:00".
    static std::string ToHour(std::int64_t self);
};

}  // namespace glintora
