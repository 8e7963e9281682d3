/*
 * Runs tweens, sequences and routines on a headless scene and checks where they leave transforms,
 * colours and callback logs. Each test starts its animations on a fresh object, moves the harness
 * clock in frames of 0.1 s, and reads the result after a known amount of time. Tween bookkeeping
 * is reached through static calls, so the checks of the active count rely on no unrelated tween
 * being alive at that moment. Callbacks write to locals of the test by reference, so they must not
 * fire after the test body ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/time/Routines.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace {

using namespace engine;

class Tweening : public ::testing::Test {
protected:
    SceneHarness h{1080, 1920, 0.1f};  // 10 frames per second keeps the arithmetic readable
    // The reference is taken from h's scene, so h has to be declared, and therefore built, first.
    GameObject& o = h.scene().createObject("o");
};

TEST_F(Tweening, EachKindReachesItsEndValueOnTheTestClock) {
    GameObject& child = h.scene().createObject("child");
    o.transform().setLocalPosition({100, 0, 0});
    auto& img = child.addComponent<Image>();
    auto& txt = o.addComponent<Text>();
    auto& group = o.addComponent<CanvasGroup>();
    // The fill starts at 0 and _Radius at 2000, so reaching 1 and 70 below takes a real change;
    // _Center is left unset to cover a property with no earlier value.
    img.fillAmount = 0;
    auto mat = std::make_shared<Material>();
    mat->setFloat("_Radius", 2000);
    img.material = mat;

    // Despite its name, child is not parented to o here, so o's own move and scale do not disturb
    // the world position checked below.
    Tweens::move(child.transform(), {0, 300, 0}, 1);  // world
    Tweens::localMove(o.transform(), {100, 50, 0}, 1);
    Tweens::scale(o.transform(), 2, 1);
    UITweens::fade(img, 0, 1);
    UITweens::fade(txt, 0.5f, 1);
    UITweens::fade(group, 0, 1);
    UITweens::fillAmount(img, 1, 1);
    UITweens::materialFloat(mat, "_Radius", 70, 1);
    UITweens::materialVector(mat, "_Center", {1, 2, 3, 0}, 1);
    h.advance(1);
    // The frame that reaches 1 s must also retire the tweens, with no further frame needed.
    EXPECT_EQ(Tweens::activeCount(), 0u);
    EXPECT_NEAR(child.transform().position().y, 300, 1e-3);
    EXPECT_NEAR(child.transform().position().x, 0, 1e-3);
    // Exact equality holds only if the last frame writes the end value itself, not an eased value
    // close to it.
    EXPECT_EQ(o.transform().localPosition(), (Vector3{100, 50, 0}));
    EXPECT_EQ(o.transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(img.color.a, 0);
    EXPECT_EQ(txt.color.a, 0.5f);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_EQ(img.fillAmount, 1);
    EXPECT_EQ(mat->getFloat("_Radius"), 70);
    EXPECT_EQ(mat->getVector("_Center"), (Vector4{1, 2, 3, 0}));
}

TEST_F(Tweening, DefaultEaseIsOutQuadAndEasesCanBeChosen) {
    GameObject& other = h.scene().createObject("other");
    Tweens::localMoveX(o.transform(), 100, 1);
    Tweens::localMoveX(other.transform(), 100, 1).setEase(Ease::Linear);
    h.advance(0.5f);
    // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, hence 75, while the linear tween is at
    // 50.
    EXPECT_NEAR(o.transform().localPosition().x, 75, 0.05);
    EXPECT_NEAR(other.transform().localPosition().x, 50, 0.05);
}

TEST_F(Tweening, RotateTakesTheShortWayRound) {
    o.transform().setLocalEulerAngles({0, 0, 350});
    Tweens::rotate(o.transform(), 10, 1).setEase(Ease::Linear);
    h.advance(0.5f);
    // From 350 to 10 the short way is +20, so half-way is 360; the long way, -340, would be at
    // 180. The angle reads back without being wrapped to 0..360.
    EXPECT_NEAR(o.transform().localEulerAngles().z, 360, 0.05);
    h.advance(0.5f);
    EXPECT_NEAR(o.transform().localEulerAngles().z, 370, 1e-3) << "equivalent to 10 degrees";
}

TEST_F(Tweening, PathPassesThroughEveryWaypoint) {
    std::vector<Vector3> pts{{100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    Tweens::path(o.transform(), pts, 3).setEase(Ease::Linear);
    bool sawMiddle = false;
    // Thirty frames of 0.1 s make up the 3 s. Taken as straight legs from the origin, the path is
    // 300 long, so a frame covers 10 and some frame must come within 5 of the middle point.
    for (int i = 0; i < 30; ++i) {
        h.step();
        if (Vector3::distance(o.transform().position(), pts[1]) < 5)
            sawMiddle = true;
    }
    EXPECT_TRUE(sawMiddle);
    EXPECT_NEAR(Vector3::distance(o.transform().position(), pts[2]), 0, 1e-3);
}

TEST_F(Tweening, DelayStartValueAndCompletionTiming) {
    auto& img = o.addComponent<Image>();
    std::vector<float> doneAt;
    UITweens::fade(img, 0, 1).setDelay(2).onComplete(
        [&] { doneAt.push_back(static_cast<float>(Time::time())); });
    h.advance(1.5f);
    img.color.a = 0.8f;  // changed during the delay: the tween starts from here
    h.advance(1.0f);
    // At 2.5 s the fade is 0.5 s past its delay, so OutQuad has covered 0.75 of the way and a
    // quarter of 0.8, that is 0.2, remains.
    EXPECT_NEAR(img.color.a, 0.8f * 0.25f, 0.01f) << "half-way through with OutQuad";
    h.advance(0.5f);
    ASSERT_EQ(doneAt.size(), 1u);
    // Completion comes at delay plus duration, 2 + 1 = 3 s on the test clock.
    EXPECT_NEAR(doneAt[0], 3.0f, 1e-4);

    int fired = 0;
    Tweens::delay(o, 0.3f).onComplete([&] { ++fired; });
    h.advance(0.2f);
    EXPECT_EQ(fired, 0);
    h.advance(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(Tweening, SequencesRunInOrderAndLoop) {
    std::vector<std::string> log;
    auto seq = Tweens::sequence();
    // Tweens handed to append wait their turn: both scale the same object, so running them at once
    // would make them fight over it.
    seq.append(Tweens::scale(o.transform(), 1.2f, 1).onComplete([&] { log.push_back("up"); }))
        .append(Tweens::scale(o.transform(), 1.0f, 1).onComplete([&] { log.push_back("down"); }))
        .appendCallback([&] { log.push_back("round"); })
        .setLoops(-1);
    h.advance(1);
    EXPECT_NEAR(o.transform().localScale().x, 1.2f, 1e-4);
    h.advance(1);
    EXPECT_NEAR(o.transform().localScale().x, 1.0f, 1e-4);
    h.advance(1);
    EXPECT_NEAR(o.transform().localScale().x, 1.2f, 1e-4) << "second round from the same start";
    // The callback takes no time of its own: "down" and "round" both fall at 2 s, and the second
    // round's "up" at 3 s.
    EXPECT_EQ(log, (std::vector<std::string>{"up", "down", "round", "up"}));
    EXPECT_TRUE(seq.isActive());
    // A sequence with -1 loops is still active after its first round, so it is ended by hand; the
    // unchanged log then shows that no later step ran.
    seq.kill();
    h.advance(1);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Tweening, KillByTargetAndDestroyEndTweensWithoutCompletion) {
    int completions = 0;
    Tweens::localMoveX(o.transform(), 100, 1).onComplete([&] { ++completions; });
    // The target is the transform, not the object as in the delay test above, so one kill by that
    // address catches both tweens and returns 2.
    Tweens::delay(o.transform(), 0.5f).onComplete([&] { ++completions; });
    h.advance(0.3f);
    EXPECT_EQ(Tweens::kill(&o.transform()), 2);
    h.advance(1);
    EXPECT_EQ(completions, 0);
    // A kill without completion leaves the value where it was, about 51 after 0.3 s of OutQuad.
    EXPECT_LT(o.transform().localPosition().x, 100);

    Tweens::localMoveX(o.transform(), 100, 1).onComplete([&] { ++completions; });
    // With true, the end value and the callback are both delivered inside this call; no frame runs
    // before the checks.
    Tweens::kill(&o.transform(), true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(o.transform().localPosition().x, 100) << "complete jumps to the end";

    GameObject& doomed = h.scene().createObject("doomed");
    Tweens::localMoveX(doomed.transform(), 100, 1).onComplete([&] { ++completions; });
    EXPECT_EQ(Tweens::activeCount(), 1u);
    GameObject::destroy(&doomed);
    // Two seconds is longer than the tween's 1 s, so one that outlived its object would have
    // raised completions to 2.
    h.advance(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

// Has no behaviour; it only gives routines a component to belong to.
class Stepper : public Component {
    ENGINE_COMPONENT(Stepper)
};

TEST_F(Tweening, RoutinesWaitInFixedStepsAndStopWhenTheirObjectIsDisabled) {
    auto& s = o.addComponent<Stepper>();
    std::vector<int> frames;
    // n is captured by value because it is a parameter that is gone once mark returns; frames
    // outlives the routine's use and is captured by reference.
    auto mark = [&](int n) { return [&, n] { frames.push_back(n); }; };
    auto id = Routines::start(
        s,
        Routine().call(mark(0)).wait(1).call(mark(1)).wait(1).call(mark(2)).wait(1).call(mark(3)));
    EXPECT_EQ(frames, (std::vector<int>{0})) << "runs up to its first wait at once";
    h.advance(1);
    EXPECT_EQ(frames, (std::vector<int>{0, 1}));
    // Stops one frame short of the second wait's end, at 1.9 s, to show that the wait is not cut
    // short.
    h.advance(0.9f);
    EXPECT_EQ(frames.size(), 2u);
    h.advance(0.1f);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
    // No frame runs between the two calls, so the routine has to be stopped by the deactivation
    // itself, not by a later check of the active flag.
    o.setActive(false);
    o.setActive(true);
    h.advance(2);
    EXPECT_EQ(frames.size(), 3u) << "stopped for good when the object was deactivated";
    EXPECT_FALSE(Routines::isRunning(id));

    int ticks = 0;
    // repeat(3) means three runs in total, over after 1.5 s; the 5 s would leave room for ten.
    Routines::start(s, Routine().wait(0.5f).call([&] { ++ticks; }).repeat(3));
    h.advance(5);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
