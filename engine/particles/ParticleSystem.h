#pragma once

// A small particle emitter drawn with the UI: particles live in the
// object's local space (they move with it) and are drawn as its sprite,
// in the object's place in the draw order. Emission is a steady rate plus
// an optional burst at the start of each cycle of `duration` seconds;
// each particle takes a random lifetime, speed, size and direction from
// its ranges and falls with `gravity`. A seed other than 0 makes every play
// emit the same particles (tests, screenshots). Everything runs on the
// engine clock.
//
// Prefab settings: playOnAwake, looping, duration, emissionRate, burstCount,
// maxParticles, startLifetime, startSpeed, startSize ([min, max]),
// startColor, endColor (multiplied in over each particle's life), direction
// and spread (degrees; 0 is +x, 90 up), radius (of the emitting disc),
// gravity ([x, y] units per second squared, y up), sprite, seed, and the
// Graphic settings (color tints them all).

#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem : public Graphic {
    ENGINE_COMPONENT(ParticleSystem)
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 10;
    };

    bool playOnAwake = true;
    bool looping = true;
    float duration = 1;
    float emissionRate = 10;
    int burstCount = 0;
    int maxParticles = 200;
    Vector2 startLifetime{1, 1};
    Vector2 startSpeed{100, 100};
    Vector2 startSize{20, 20};
    Color startColor = Color::white();
    Color endColor = Color::white();
    float direction = 90;
    float spread = 360;
    float radius = 0;
    Vector2 gravity;
    Sprite sprite;
    int seed = 0;

    ParticleSystem() { raycastTarget = false; }

    // Starts emitting (from a new cycle when stopped; a playing system goes
    // on). withChildren: the particle systems below this object too.
    void play(bool withChildren = true);
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes every live particle at once; emission is unchanged.
    void clear(bool withChildren = true);
    // Playing from play() until stop(), or, not looping, until the cycle has
    // ended and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of `seconds` (what update does with the frame time).
    void simulate(float seconds);

    void draw(const DrawContext& context, float alpha) const override;
    bool hitTest(Vector2) const override { return false; }
    void visitFields(FieldVisitor& v) override;

protected:
    void onEnable() override;
    void update() override;

private:
    std::vector<ParticleSystem*> withChildrenList(bool withChildren);
    void emit(int count);
    float range(Vector2 minMax);

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
};

}  // namespace engine
