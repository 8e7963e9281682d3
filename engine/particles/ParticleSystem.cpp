/*
 * Simulates and draws a 2D particle emitter. Each update passes the frame time to simulate, which
 * moves the live particles, removes expired ones and then emits new ones, so a new particle is
 * first aged in the following step. play and stop switch the state that simulate reads, and draw
 * turns the surviving particles into sprite commands without changing them.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    v.field("playOnAwake", playOnAwake);
    v.field("looping", looping);
    v.field("duration", duration);
    v.field("emissionRate", emissionRate);
    v.field("burstCount", burstCount);
    v.field("maxParticles", maxParticles);
    v.field("startLifetime", startLifetime);
    v.field("startSpeed", startSpeed);
    v.field("startSize", startSize);
    v.field("startColor", startColor);
    v.field("endColor", endColor);
    v.field("direction", direction);
    v.field("spread", spread);
    v.field("radius", radius);
    v.field("gravity", gravity);
    v.field("sprite", sprite);
    v.field("seed", seed);
}

void ParticleSystem::onEnable() {
    if (playOnAwake)
        play(false);
}

void ParticleSystem::update() {
    simulate(Time::deltaTime());
}

std::vector<ParticleSystem*> ParticleSystem::withChildrenList(bool withChildren) {
    if (!withChildren)
        return {this};
    // This one first, then the ones below it (inactive ones too, so a
    // system switched on later keeps the state it was given).
    return gameObject().getComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::play(bool withChildren) {
    for (ParticleSystem* p : withChildrenList(withChildren)) {
        // A system already emitting is left alone: no second burst and no cycle restart.
        if (p->playing_ && p->emitting_)
            continue;
        // Seeds only from a stopped state. A one-shot system whose last particles are still alive
        // begins a new cycle but continues its random sequence.
        if (!p->playing_)
            p->rng_.seed(p->seed != 0 ? static_cast<std::uint32_t>(p->seed)
                                      : std::random_device{}());
        p->playing_ = true;
        p->emitting_ = true;
        p->cycleTime_ = 0;
        p->emitCarry_ = 0;
        p->emit(p->burstCount);
    }
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* p : withChildrenList(withChildren)) {
        p->emitting_ = false;
        p->playing_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear)
            p->particles_.clear();
    }
}

void ParticleSystem::clear(bool withChildren) {
    for (ParticleSystem* p : withChildrenList(withChildren))
        p->particles_.clear();
}

// Accepts the bounds in either order. Equal bounds return at once without consuming a random
// number.
float ParticleSystem::range(Vector2 minMax) {
    const float lo = std::min(minMax.x, minMax.y), hi = std::max(minMax.x, minMax.y);
    if (lo == hi)
        return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleSystem::emit(int count) {
    // The excess is dropped, not postponed: with maxParticles 200 and 195 alive, a burst of 10
    // adds 5.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float angle = (direction + range({-spread / 2, spread / 2})) * kRad;
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        // The square root evens out the density: the inner half of the radius is a quarter of the
        // area and receives a quarter of the particles.
        if (radius > 0) {
            // Uniform over the disc.
            const float r = radius * std::sqrt(range({0, 1}));
            const float a = range({0, 360}) * kRad;
            p.position = {r * std::cos(a), r * std::sin(a)};
        }
        const float speed = range(startSpeed);
        p.velocity = {dir.x * speed, dir.y * speed};
        // The minimum keeps the division by lifetime in draw defined.
        p.lifetime = std::max(0.001f, range(startLifetime));
        p.size = std::max(0.0f, range(startSize));
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0)
        return;
    // Age and move what lives, then drop what has died.
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes first and the new value moves the particle: from rest, gravity.y = -10
        // over 0.5 s gives velocity -5 and a shift of -2.5.
        p.velocity = {p.velocity.x + gravity.x * seconds, p.velocity.y + gravity.y * seconds};
        p.position = {p.position.x + p.velocity.x * seconds, p.position.y + p.velocity.y * seconds};
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        const float cycle = std::max(0.001f, duration);
        float left = seconds;
        // Rate emission up to each cycle end, a burst at each new cycle.
        while (left > 0 && emitting_) {
            // Steps stop at cycle ends, and emitCarry_ keeps the fraction of a particle. With
            // duration 1, rate 10, cycleTime_ 0.75 and seconds 0.5, the first 0.25 s makes 2.5: 2
            // are emitted and 0.5 carried. After the new cycle's burst, the other 0.25 s brings
            // the carry to 3, and 3 are emitted.
            const float step = std::min(left, cycle - cycleTime_);
            emitCarry_ += std::max(0.0f, emissionRate) * step;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            emit(n);
            cycleTime_ += step;
            left -= step;
            // The tolerance absorbs float rounding that would leave the sum just short of the
            // cycle end.
            if (cycleTime_ >= cycle - 1e-6f) {
                if (looping) {
                    cycleTime_ = 0;
                    emit(burstCount);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // A one-shot system counts as playing until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty())
        playing_ = false;
}

void ParticleSystem::draw(const DrawContext& context, float alpha) const {
    if (particles_.empty())
        return;
    const Color tint = finalColor(alpha);
    if (tint.a <= 0)
        return;
    const Affine2 m = transform().localToWorldMatrix();
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Fades from white to endColor, so a particle starts as startColor and ends as startColor
        // times endColor. With endColor alpha 0, a quarter of the life leaves 0.75 of the alpha.
        Color over = Color::lerpUnclamped(Color::white(), endColor, life);
        Color c = startColor * over * tint;
        if (c.a <= 0 || p.size <= 0)
            continue;
        // In place: the sprite's strings reuse the buffers of last frame's
        // command at this place instead of a copy per particle.
        DrawCommand& cmd = context.list->append(DrawKind::Sprite);
        // The quad is centred on the particle: position 10 with size 4 spans 8 to 12.
        cmd.quad = context.quad(
            m, Rect{p.position.x - p.size / 2, p.position.y - p.size / 2, p.size, p.size});
        cmd.color = c;
        cmd.sprite = sprite;
    }
}

}  // namespace engine
