// The two animation-event receivers driven by a real animator on the test
// clock: AniEvent switching particles, AnimatorEvent relaying the end of a
// guessing animation to the stored callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/shell/AniEvent.h"
#include "game/shell/AnimatorEvent.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

// A parse failure is recorded without stopping the test, and null is returned. The error is read
// only when parsing failed.
std::shared_ptr<const engine::AnimatorController> controller(const char* text) {
    auto parsed = engine::AnimatorController::parse(nlohmann::json::parse(text), "test.json");
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message);
    return parsed.ok() ? parsed.value() : nullptr;
}

class AnimationRelay : public ::testing::Test {
protected:
    // Must stay above root, which is initialised from its scene. The event times and advances in
    // these tests are multiples of the 0.1 given here, so events fall on the frames being checked.
    gametest::GameHarness h{1080, 1920, 0.1f};
    GameObject& root = h.scene().createObject("effect");

    // Does not play on awake, so a playing system proves that the relay started it. The fixed seed
    // keeps runs repeatable, and at 20 particles a second half a second is enough to have some
    // alive.
    ParticleSystem& addParticles(GameObject& o) {
        auto& p = o.addComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.seed = 3;
        p.emissionRate = 20;
        return p;
    }
    // Adds the animator last, once the receivers are in place.
    engine::Animator& animate(const char* text) {
        auto& a = root.addComponent<engine::Animator>();
        a.setController(controller(text));
        // The tests switch root off before adding components, and this switches it on again once
        // everything is in place, so the receivers and the animator come alive together.
        root.setActive(true);
        return a;
    }
};

TEST_F(AnimationRelay, AniEventPlaysOnExactlyPlayAndStopsAndClearsOnAnythingElse) {
    // Holds the components back while the hierarchy is built, so the particle systems are already
    // there when the relay becomes active.
    root.setActive(false);
    GameObject& holder = root.addChild("fx");
    ParticleSystem& main = addParticles(holder);
    ParticleSystem& sparks = addParticles(holder.addChild("sparks"));
    root.addComponent<glintora::AniEvent>();
    // With a default state the clip starts by itself once root is active, so no Play call is
    // needed. Its events start, stop, start and stop the particles in turn.
    animate(R"({"defaultState": "Burst", "states": {"Burst": {"length": 2, "events": [
        {"time": 0.2, "function": "Play", "string": "play"},
        {"time": 0.8, "function": "Play", "string": "Play"},
        {"time": 1.0, "function": "Play", "string": "play"},
        {"time": 1.5, "function": "Play", "string": "stop"}]}}})");

    h.advance(0.1f);
    EXPECT_FALSE(main.isPlaying());
    h.advance(0.1f);
    EXPECT_TRUE(main.isPlaying()) << "\"play\" at 0.2 s";
    EXPECT_TRUE(sparks.isPlaying()) << "with the systems below it";
    // Clip time 0.7 s: half a second of emission since the start at 0.2 s, and still before the
    // stop at 0.8 s.
    h.advance(0.5f);
    EXPECT_GT(main.particleCount(), 0);
    EXPECT_GT(sparks.particleCount(), 0);

    h.advance(0.1f);  // 0.8 s: "Play" with a capital P is not "play"
    for (ParticleSystem* p : {&main, &sparks}) {
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(p->particleCount(), 0) << "cleared at once";
    }
    // Clip time 1.0 s. Starting again shows that the stop did not disable the relay.
    h.advance(0.2f);
    EXPECT_TRUE(main.isPlaying());
    h.advance(0.5f);
    EXPECT_FALSE(main.isPlaying()) << "any other text stops";
    EXPECT_EQ(sparks.particleCount(), 0);
}

TEST_F(AnimationRelay, AniEventWithoutParticlesDoesNothing) {
    root.setActive(false);
    auto& relay = root.addComponent<glintora::AniEvent>();
    animate(R"({"defaultState": "S", "states": {"S": {"length": 1, "events": [
        {"time": 0.1, "function": "Play", "string": "play"},
        {"time": 0.2, "function": "Play", "string": "stop"}]}}})");
    h.advance(0.5f);
    // Both events have fired by 0.5 s, and with no system to find the pointer stays empty.
    EXPECT_FALSE(relay.ps);
    // A system added later is found on the next call.
    ParticleSystem& late = addParticles(root.addChild("late"));
    relay.Play("play");
    // The relay remembers the system it found, and comparing addresses shows it is this very one.
    EXPECT_EQ(relay.ps.get(), &late);
    EXPECT_TRUE(late.isPlaying());
}

TEST_F(AnimationRelay, EndOfGuessingCallsBothStoredCallbacksInOrderEachTime) {
    root.setActive(false);
    auto& relay = root.addComponent<glintora::AnimatorEvent>();
    std::vector<std::string> calls;
    // The two SetData overloads fill separate slots: one takes a callback with a bool and the
    // value to pass it, the other a plain callback. Storing one leaves the other as it was.
    relay.SetData([&](bool right) { calls.push_back(right ? "result:right" : "result:wrong"); },
                  true);
    relay.SetData([&] { calls.push_back("done"); });
    // There is no default state here, so the clip runs only when the test plays it, and each Play
    // is one round.
    engine::Animator& a = animate(R"({"states": {"EndOfGuessing": {"length": 0.6, "events": [
        {"time": 0.5, "function": "EndOfGuessing"}]}}})");

    ASSERT_TRUE(a.Play("EndOfGuessing"));
    h.advance(0.4f);
    EXPECT_TRUE(calls.empty());
    h.advance(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"result:right", "done"})) << "at 0.5 s";

    // Stored callbacks stay until replaced: the next round calls them again,
    // and a replaced one takes the old one's place.
    relay.SetData([&](bool right) { calls.push_back(right ? "new:right" : "new:wrong"); }, false);
    // The first round stopped at 0.5 s of a 0.6 s clip. Playing the state again goes back to its
    // start, so the event fires a second time.
    ASSERT_TRUE(a.Play("EndOfGuessing"));
    h.advance(0.6f);
    // Only the result callback was replaced. The "done" one from the first round is still stored
    // and still runs second.
    EXPECT_EQ(calls, (std::vector<std::string>{"result:right", "done", "new:wrong", "done"}));
}

TEST_F(AnimationRelay, ACallbackMayStoreTheNextRoundsCallbacks) {
    root.setActive(false);
    auto& relay = root.addComponent<glintora::AnimatorEvent>();
    int rounds = 0, next = 0;
    relay.SetData(
        [&](bool) {
            // Counted before SetData replaces the stored callback, so the running one does nothing
            // more after it has been swapped out.
            ++rounds;
            relay.SetData([&](bool) { ++next; }, false);  // replaces the running callback
        },
        true);
    engine::Animator& a = animate(R"({"states": {"Guess": {"length": 0.2, "events": [
        {"time": 0.1, "function": "EndOfGuessing"}]}}})");
    ASSERT_TRUE(a.Play("Guess"));
    h.advance(0.2f);
    ASSERT_TRUE(a.Play("Guess"));
    h.advance(0.2f);
    EXPECT_EQ(rounds, 1);
    // Exactly one call over two rounds: the replacement waits for the next event and is not run by
    // the event that stored it.
    EXPECT_EQ(next, 1);
}

TEST_F(AnimationRelay, EndOfGuessingWithNothingStoredDoesNothing) {
    root.setActive(false);
    root.addComponent<glintora::AnimatorEvent>();
    engine::Animator& a = animate(R"({"states": {"Guess": {"length": 0.2, "events": [
        {"time": 0.1, "function": "EndOfGuessing"}]}}})");
    ASSERT_TRUE(a.Play("Guess"));
    h.advance(0.3f);
    // At 0.3 s the 0.2 s clip has ended, so the event was passed with both slots empty and the
    // animator carried on to the end.
    EXPECT_FALSE(a.isPlaying());
}

}  // namespace
