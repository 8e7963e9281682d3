/*
 * Wraps engine tweens as a delay and a curved move, and formats second counts as text. The
 * DoBezierMove overloads form a chain: the first picks a side, the second an angle, and the last
 * builds the waypoints and starts the path. The time texts work on the absolute value, so a
 * negative count loses its sign.
 */
#include "game/shell/TweenExt.h"

#include <cstdio>
#include <random>

#include "engine/scene/Transform.h"
#include "engine/time/Tweens.h"
#include "game/server/Besizer.h"

namespace glintora {

namespace {

// |v| without overflow for the most negative value.
std::uint64_t magnitude(std::int64_t v) {
    // Negating after the cast wraps in unsigned arithmetic, so the lowest value gives 2^63, which
    // the signed type cannot hold.
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

std::string twoDigits(std::uint64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02llu", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

engine::TweenHandle TweenExt::DoDelay(engine::Transform& tf, float duration) {
    return engine::Tweens::delay(tf, duration);
}

engine::TweenHandle TweenExt::DoBezierMove(engine::Transform& tf, engine::Vector3 endPos,
                                           float duration) {
    // Seeded once and shared by later calls, which continue the same random sequence.
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> side(0, 9999);
    return DoBezierMove(tf, endPos, duration, side(rng) > 5000);
}

engine::TweenHandle TweenExt::DoBezierMove(engine::Transform& tf, engine::Vector3 endPos,
                                           float duration, bool dir) {
    return DoBezierMove(tf, endPos, duration, dir, ZorvelFW::Besizer::RandomMoveAngle(dir));
}

engine::TweenHandle TweenExt::DoBezierMove(engine::Transform& tf, engine::Vector3 endPos,
                                           float duration, bool dir, float ang) {
    (void)dir;  // the side is already in the sign of the angle
    // The start position is read once, here, so the curve is fixed when the move is requested.
    return engine::Tweens::path(
        tf, ZorvelFW::Besizer::BezierMoveWaypoints(tf.position(), endPos, ang), duration);
}

engine::Vector3 TweenExt::Copy(engine::Vector3 self) {
    return {self.x, self.y, self.y};
}

std::string TweenExt::ToSecond(std::int64_t self) {
    return twoDigits(magnitude(self) % 60);
}

std::string TweenExt::ToMinute(std::int64_t self) {
    const std::uint64_t v = magnitude(self);
    // Minutes are neither padded nor capped: 3725 gives "62:05".
    return std::to_string(v / 60) + ":" + twoDigits(v % 60);
}

std::string TweenExt::ToHour(std::int64_t self) {
    std::uint64_t s = magnitude(self), m = 0, h = 0;
    // For 3725, m becomes 62 and s 5; then h becomes 1 and m 2, giving "01:02:05".
    if (s > 60) {
        m = s / 60;
        s %= 60;
        if (m > 60) {
            h = m / 60;
            m %= 60;
        }
    }
    return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s);
}

}  // namespace glintora
