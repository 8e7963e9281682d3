// The particle system on the test clock: emission by rate and burst,
// lifetimes, gravity, play / stop / clear with and without children, and
// the same particles for the same seed.

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"

namespace {

using namespace engine;
using Stop = ParticleSystem::StopBehavior;

// Gives each test a fresh scene with one canvas, under which add places the systems. Tests move
// time themselves through the harness, so particle counts follow from rate, burst and lifetime.
class Particles : public ::testing::Test {
protected:
    SceneHarness h{1080, 1920, 0.1f};
    // Refers to an object inside h's scene, so h must stay declared before it.
    GameObject& canvas = h.scene().createObject("canvas");

    void SetUp() override { canvas.addComponent<Canvas>(); }

    // A system that plays on demand, with fixed ranges unless a test widens them.
    ParticleSystem& add(GameObject& parent, const char* name, int seed = 7) {
        GameObject& o = parent.addChild(name);
        // Inactive while the component is added and set up, so that playOnAwake and the other
        // settings are in place before the object becomes active.
        o.setActive(false);
        auto& p = o.addComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.seed = seed;
        p.emissionRate = 10;
        // Equal ends leave nothing to chance: each particle lives 1 s and starts at speed 100.
        p.startLifetime = {1, 1};
        p.startSpeed = {100, 100};
        o.setActive(true);
        return p;
    }
};

TEST_F(Particles, RateAndBurstEmitOnTheClockAndParticlesDieAtTheirLifetime) {
    ParticleSystem& p = add(canvas, "fx");
    p.burstCount = 5;
    p.duration = 2;
    EXPECT_FALSE(p.isPlaying());
    h.step(3);
    EXPECT_EQ(p.particleCount(), 0) << "nothing before play";

    p.play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 5) << "the burst at once";
    h.advance(0.5f);
    EXPECT_EQ(p.particleCount(), 10) << "burst + 10 a second";
    h.advance(0.5f);
    EXPECT_EQ(p.particleCount(), 10) << "the burst died at 1 s; 10 from the rate live";
    // The rate has emitted 20 by now, but those of the first second are dead. The 10 that live and
    // the new burst of 5 make 15.
    h.advance(1.0f);
    EXPECT_EQ(p.particleCount(), 15) << "a new cycle at 2 s bursts again";
}

TEST_F(Particles, StopEndsEmissionAndStopWithClearEmptiesAtOnce) {
    ParticleSystem& p = add(canvas, "fx");
    p.play();
    h.advance(0.5f);
    ASSERT_EQ(p.particleCount(), 5);

    p.stop(true, Stop::StopEmitting);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isEmitting());
    h.advance(0.3f);
    EXPECT_EQ(p.particleCount(), 5) << "no new ones; the old ones live on";
    // Now 1 s after the stop, so even a particle emitted just before it has reached its lifetime.
    h.advance(0.7f);
    EXPECT_EQ(p.particleCount(), 0) << "and die at their lifetime";

    p.play();
    h.advance(0.5f);
    ASSERT_EQ(p.particleCount(), 5);
    p.stop(true, Stop::StopEmittingAndClear);
    EXPECT_EQ(p.particleCount(), 0);
    h.advance(1);
    EXPECT_EQ(p.particleCount(), 0);
    h.step();
    EXPECT_EQ(h.drawList().size(), 0u) << "nothing drawn";
}

TEST_F(Particles, ClearKeepsEmitting) {
    ParticleSystem& p = add(canvas, "fx");
    p.play();
    h.advance(0.5f);
    p.clear();
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_TRUE(p.isPlaying());
    h.advance(0.3f);
    // 0.3 s at 10 a second; the 5 cleared particles are not made up for.
    EXPECT_EQ(p.particleCount(), 3);
}

TEST_F(Particles, WithChildrenReachesTheSystemsBelow) {
    ParticleSystem& parent = add(canvas, "fx");
    ParticleSystem& child = add(parent.gameObject(), "sparks");
    ParticleSystem& grandchild = add(child.gameObject(), "dust");

    parent.play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());

    // The parent is already playing from the call above; play with its default argument must reach
    // the children all the same.
    parent.play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());
    h.advance(0.5f);
    EXPECT_EQ(grandchild.particleCount(), 5);

    // Leaves the grandchild running below a stopped system, which the stop on the parent must then
    // reach through that child.
    child.stop(false, Stop::StopEmittingAndClear);
    EXPECT_TRUE(grandchild.isPlaying()) << "only the child itself";
    EXPECT_EQ(child.particleCount(), 0);

    parent.stop(true, Stop::StopEmittingAndClear);
    for (ParticleSystem* s : {&parent, &child, &grandchild}) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->particleCount(), 0);
    }
}

TEST_F(Particles, AOneShotSystemStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem& p = add(canvas, "fx");
    p.looping = false;
    p.duration = 0.5f;
    p.emissionRate = 0;
    p.burstCount = 8;
    p.startLifetime = {0.8f, 0.8f};
    p.play();
    // Emission ended at 0.5 s, but the burst lives until 0.8 s. The next advance, to 0.9 s, passes
    // that point.
    h.advance(0.6f);
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying()) << "particles still alive";
    EXPECT_EQ(p.particleCount(), 8);
    h.advance(0.3f);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    p.play();
    EXPECT_EQ(p.particleCount(), 8) << "plays again from a new cycle";
}

TEST_F(Particles, MotionGravityAndTheParticleCap) {
    ParticleSystem& p = add(canvas, "fx");
    p.emissionRate = 0;
    p.burstCount = 1;
    p.direction = 0;  // along +x
    p.spread = 0;
    p.gravity = {0, -100};
    p.play();
    h.advance(0.5f);
    ASSERT_EQ(p.particleCount(), 1);
    const auto& q = p.particles()[0];
    EXPECT_NEAR(q.velocity.x, 100, 1e-3);
    EXPECT_NEAR(q.velocity.y, -50, 1e-3) << "gravity over 0.5 s";
    EXPECT_NEAR(q.position.x, 50, 1e-3);
    // Continuous motion would give -12.5, half of 100 times 0.5 squared. Moving in steps lands
    // near that, so only a bound is checked.
    EXPECT_LT(q.position.y, -10) << "falling";

    ParticleSystem& capped = add(canvas, "capped");
    capped.burstCount = 500;
    capped.maxParticles = 40;
    capped.play();
    // The cap holds against both sources: the burst of 500 is cut to 40, and the rate of 10 a
    // second adds nothing on top.
    h.advance(0.5f);
    EXPECT_EQ(capped.particleCount(), 40);
}

TEST_F(Particles, TheSameSeedEmitsTheSameParticles) {
    // Each run has its own harness, so clock and scene start afresh and the seed is the only
    // difference between runs.
    auto run = [&](int seed) {
        SceneHarness local{1080, 1920, 0.1f};
        GameObject& root = local.scene().createObject("root");
        root.setActive(false);
        auto& p = root.addComponent<ParticleSystem>();
        p.playOnAwake = true;
        p.seed = seed;
        p.emissionRate = 20;
        p.startSpeed = {50, 300};
        p.startLifetime = {0.5f, 2};
        p.startSize = {5, 40};
        p.radius = 30;
        root.setActive(true);
        local.advance(1);
        // Returned by value, since local and its particle system are destroyed when the lambda
        // ends.
        return p.particles();
    };
    auto a = run(42), b = run(42), c = run(43);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // A different number of particles already counts as a difference. The loop runs over a, so c,
    // which may be shorter, needs its own bounds check; b has the same size by the assertion
    // above.
    bool allSame = true, anyDifferent = c.size() != a.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        allSame = allSame && a[i].position == b[i].position && a[i].size == b[i].size &&
                  a[i].lifetime == b[i].lifetime;
        if (i < c.size())
            anyDifferent = anyDifferent || a[i].position != c[i].position;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent) << "another seed, other particles";
}

TEST_F(Particles, EachParticleIsDrawnAsTheSpriteAtItsPlaceSizeAndColour) {
    ParticleSystem& p = add(canvas, "fx");
    // Direction 90 at speed 100 moves the particles up 50 in 0.5 s, from (100, 200) to (100, 250).
    p.gameObject().transform().setLocalPosition({100, 200, 0});
    p.emissionRate = 0;
    p.burstCount = 2;
    p.spread = 0;
    p.direction = 90;
    p.startSize = {40, 40};
    p.startColor = Color{1, 0.5f, 0, 1};
    p.endColor = Color{1, 1, 1, 0};  // fades out over its life
    p.sprite.kind = SpriteKind::Shape;
    p.sprite.shape = ShapeKind::Star;
    p.play();
    h.advance(0.5f);
    const auto& cmds = h.drawList().commands();
    ASSERT_EQ(cmds.size(), 2u);
    for (const auto& c : cmds) {
        EXPECT_EQ(c.sprite.shape, ShapeKind::Star);
        // World (100, 250) is target (640, 710) on a 1080 x 1920 target.
        EXPECT_NEAR(c.quad.corners[0].x, 620, 1e-2);
        // Target y runs downwards: 960 - 250 = 710 is the centre, and half the size of 40 puts
        // this corner at 690.
        EXPECT_NEAR(c.quad.corners[0].y, 690, 1e-2);
        EXPECT_NEAR(c.quad.corners[2].x - c.quad.corners[0].x, 40, 1e-2);
        // Green stays at 0.5 although endColor has 1; a plain blend of the two colours would give
        // 0.75 at half life.
        EXPECT_NEAR(c.color.g, 0.5f, 1e-4);
        EXPECT_NEAR(c.color.a, 0.5f, 1e-3) << "half its life gone";
    }
}

}  // namespace
