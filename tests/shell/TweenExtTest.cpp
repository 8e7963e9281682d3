// The tween shortcuts on the test clock: the delay timer, curved moves and
// the time texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "GameHarness.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "game/shell/TweenExt.h"

namespace {

using engine::Vector3;
using glintora::TweenExt;

// Runs at 0.05 s a frame, so the durations in these tests are whole numbers of frames: 0.3 s is
// six. The object o comes from h and must be declared after it.
class TweenExtTest : public ::testing::Test {
protected:
    gametest::GameHarness h{1080, 1920, 0.05f};
    engine::GameObject& o = h.scene().createObject("o");
};

TEST_F(TweenExtTest, DoDelayCompletesAfterItsDurationAndMovesNothing) {
    o.transform().setLocalPosition({12, -34, 5});
    o.transform().setLocalScale({2, 3, 1});
    int done = 0;
    TweenExt::DoDelay(o.transform(), 0.3f).onComplete([&] { ++done; });
    // Five frames leave the timer waiting; the sixth completes it.
    h.advance(0.25f);
    EXPECT_EQ(done, 0) << "still waiting at 0.25 s";
    h.advance(0.05f);
    EXPECT_EQ(done, 1) << "done at 0.3 s";
    h.advance(1);
    EXPECT_EQ(done, 1) << "completes once";
    EXPECT_EQ(o.transform().localPosition(), (Vector3{12, -34, 5}));
    EXPECT_EQ(o.transform().localScale(), (Vector3{2, 3, 1}));
}

TEST_F(TweenExtTest, KillingTheTransformsTweensCancelsItsTimers) {
    int done = 0;
    TweenExt::DoDelay(o.transform(), 0.3f).onComplete([&] { ++done; });
    TweenExt::DoDelay(o.transform(), 0.6f).onComplete([&] { ++done; });
    h.advance(0.1f);
    // The timers are registered under the transform, so one kill finds both and returns their
    // number. Killing does not count as completing: neither callback runs, even after a second.
    EXPECT_EQ(engine::Tweens::kill(&o.transform()), 2);
    h.advance(1);
    EXPECT_EQ(done, 0);
}

// The distance of `p` from the straight line a -> b, as a vector.
Vector3 offLine(Vector3 p, Vector3 a, Vector3 b) {
    // Takes the part of p - a that runs along the line away from it, leaving the perpendicular
    // part. With a at the origin, b = (10, 0, 0) and p = (4, 3, 0), t is 40 / 100 = 0.4 and the
    // result is (0, 3, 0). The points a and b must differ, or len2 is zero.
    Vector3 d = b - a;
    float len2 = d.x * d.x + d.y * d.y + d.z * d.z;
    Vector3 w = p - a;
    float t = (w.x * d.x + w.y * d.y + w.z * d.z) / len2;
    return w - d * t;
}

// Negative when the two vectors point more than 90 degrees apart.
float dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST_F(TweenExtTest, DoBezierMoveBendsToTheGivenSideAndEndsExactlyAtTheEnd) {
    const Vector3 start{200, -300, 0};
    const Vector3 end{-150, 420, 0};
    struct Case {
        const char* name;
        bool dir;
        float ang;
    };
    // Direction flag and angle sign change together, giving the two mirrored cases.
    const Case cases[] = {{"left", true, -35}, {"right", false, 35}};
    Vector3 bends[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].name);
        o.transform().setPosition(start);
        int done = 0;
        TweenExt::DoBezierMove(o.transform(), end, 1, cases[i].dir, cases[i].ang).onComplete([&] {
            ++done;
        });
        h.advance(0.5f);
        // Measured at half time, well away from the two ends, where the curve meets the line and
        // the offset is zero. The line is about 800 long, so 20 is a small but clear bend.
        bends[i] = offLine(o.transform().position(), start, end);
        EXPECT_GT(bends[i].magnitude(), 20) << "curved, not straight";
        h.advance(0.5f);
        EXPECT_EQ(done, 1);
        // An exact comparison: the last frame must put the object on the end point itself, not
        // merely near it.
        EXPECT_EQ(o.transform().position(), end);
    }
    // Both offsets are perpendicular to the same line, so a negative product means they lie on
    // opposite sides of it.
    EXPECT_LT(dot(bends[0], bends[1]), 0) << "opposite angles bend to opposite sides";
}

TEST_F(TweenExtTest, DoBezierMoveWithARandomBendStillEndsAtTheEnd) {
    const Vector3 end{-150, 420, 0};
    for (int i = 0; i < 8; ++i) {
        o.transform().setPosition({200, -300, 0});
        // Odd runs leave out both direction and angle. Even runs give only the direction, true for
        // 0 and 4 and false for 2 and 6.
        if (i % 2)
            TweenExt::DoBezierMove(o.transform(), end, 0.4f);
        else
            TweenExt::DoBezierMove(o.transform(), end, 0.4f, i % 4 == 0);
        h.advance(0.4f);
        EXPECT_EQ(o.transform().position(), end) << "run " << i;
    }
}

TEST(TweenExtValues, CopyRepeatsY) {
    // The z value is replaced by y: the 3 is dropped and the 2 appears twice.
    EXPECT_EQ(TweenExt::Copy({1, 2, 3}), (Vector3{1, 2, 2}));
}

TEST(TweenExtValues, TimeTexts) {
    enum Kind { Second, Minute, Hour };
    struct Case {
        Kind kind;
        std::int64_t value;
        const char* text;
    };
    // A negative value gives the text of its absolute value. ToSecond keeps only the remainder, so
    // 125 gives "05", while ToMinute lets its minutes grow past 59, so 6000 gives "100:00".
    const Case cases[] = {
        {Second, 0, "00"},
        {Second, 5, "05"},
        {Second, 125, "05"},
        {Second, -125, "05"},
        {Minute, 125, "2:05"},
        {Minute, 59, "0:59"},
        {Minute, 60, "1:00"},
        {Minute, 6000, "100:00"},
        {Minute, -125, "2:05"},
        {Hour, 0, "00:00:00"},
        {Hour, 59, "00:00:59"},
        {Hour, 60, "00:00:60"},  // minutes only split off above 60 seconds
        {Hour, 61, "00:01:01"},
        {Hour, 3600, "00:60:00"},  // hours only above 60 minutes
        {Hour, 3661, "01:01:01"},
        {Hour, 3725, "01:02:05"},
        {Hour, 360000, "100:00:00"},
        {Hour, -3725, "01:02:05"},
    };
    // Non-fatal checks, so one wrong row does not hide the others.
    for (const Case& c : cases) {
        std::string got = c.kind == Second   ? TweenExt::ToSecond(c.value)
                          : c.kind == Minute ? TweenExt::ToMinute(c.value)
                                             : TweenExt::ToHour(c.value);
        EXPECT_EQ(got, c.text) << "kind " << c.kind << " value " << c.value;
    }
    // The most negative value has no positive counterpart in 64 bits.
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(TweenExt::ToSecond(lowest), "08");  // 2^63 mod 60
    // 153722867280912930 times 60 is 9223372036854775800, which leaves 8 of 2^63. Negating the
    // value as a signed 64-bit number would overflow before the division.
    EXPECT_EQ(TweenExt::ToMinute(lowest), "153722867280912930:08");
}

}  // namespace
