/*
 * Plays a tween on its own clock: advance adds the frame time, waits out the delay, lets begin
 * read the start value once, works out the current round and hands the time inside it to applyAt.
 * A plain tween then writes its eased value, while a sequence goes through seekSequence, which
 * moves its children with the same advance. finish runs the completion callbacks, whether advance
 * or a completing kill got there.
 */
#include "engine/time/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times add up in float: 0.1 + 0.1 + 0.1 falls just short of 0.3.
// Boundaries (delay over, round over, child done) are judged with this much
// slack so a tween of 0.3 s on a 0.1 s clock ends on the third frame.
constexpr float kEps = 1e-4f;
}  // namespace

std::shared_ptr<Tween> Tween::makeSequence() {
    auto s = std::make_shared<Tween>();
    s->isSequence_ = true;
    s->ease = Ease::Linear;
    return s;
}

float Tween::fullDuration() const {
    if (loops < 0)
        return -1;
    // A loops of 0 still counts as one round. A 0.5 s delay with three rounds of 1 s gives 3.5.
    return delay + duration * static_cast<float>(std::max(1, loops));
}

void Tween::insert(float at, const std::shared_ptr<Tween>& child) {
    if (!child || !isSequence_)
        return;
    child->inSequence_ = true;
    // A child's own delay shifts it inside the sequence.
    float start = at + child->delay;
    // The delay is now part of start and would count twice if kept. Inserted at 1, a child with a
    // 0.5 s delay and a 2 s duration starts at 1.5 and stretches the sequence to at least 3.5.
    child->delay = 0;
    entries_.push_back({start, child, {}, false});
    lastEntryStart_ = start;
    // An endless child claims room for one round only.
    float childLen = child->loops < 0 ? child->duration : child->fullDuration();
    duration = std::max(duration, start + childLen);
}

void Tween::append(const std::shared_ptr<Tween>& child) {
    insert(duration, child);
}

void Tween::join(const std::shared_ptr<Tween>& child) {
    float at = lastEntryStart_;
    insert(at, child);
    // insert moved the mark by the child's delay; putting it back lets a further join start from
    // the same moment.
    lastEntryStart_ = at;
}

void Tween::appendInterval(float seconds) {
    duration += std::max(0.0f, seconds);
}

void Tween::appendCallback(Callback callback) {
    if (!isSequence_)
        return;
    entries_.push_back({duration, nullptr, std::move(callback), false});
}

void Tween::seekSequence(float t) {
    for (auto& e : entries_) {
        if (e.callback) {
            if (!e.fired && t + kEps >= e.at) {
                e.fired = true;
                e.callback();
            }
            continue;
        }
        Tween& c = *e.tween;
        if (t < e.at || c.killed_ || c.targetGone())
            continue;
        float local = t - e.at;
        float len = c.fullDuration();
        // A child whose time is up is moved just past its end, so a long frame cannot skip its end
        // value or completion callbacks.
        if (len >= 0 && local + kEps >= len) {
            if (!c.completed_) {
                c.advance(len - c.elapsed_ + 1e-6f);
            }
        } else {
            // Children follow the sequence's clock: at t 1.4, a child placed at 1 with 0.3 s
            // elapsed gets 0.1 s.
            c.advance(local - c.elapsed_);
        }
    }
}

void Tween::applyAt(float loopTime, int loopIndex) {
    float p = duration > 0 ? std::clamp(loopTime / duration, 0.0f, 1.0f) : 1.0f;
    // Odd rounds mirror the progress before easing: a quarter into round 1, p is 0.75. Two Yoyo
    // rounds therefore end at p 0.
    if (!isSequence_ && loopType == LoopType::Yoyo && loopIndex % 2 == 1)
        p = 1 - p;
    if (isSequence_) {
        // Sequences always run forwards (Yoyo applies to plain tweens).
        seekSequence(loopTime);
    } else if (apply) {
        apply(evaluateEase(ease, p));
    }
    if (onUpdate)
        onUpdate();
}

bool Tween::advance(float dt) {
    if (killed_ || completed_)
        return false;
    if (targetGone()) {
        killed_ = true;
        return false;
    }
    float before = elapsed_;
    elapsed_ += std::max(0.0f, dt);
    if (elapsed_ + kEps < delay)
        return true;
    if (!begun_) {
        begun_ = true;
        if (begin)
            begin();
    }
    float t = std::max(0.0f, elapsed_ - delay + kEps);
    if (duration <= 0) {
        applyAt(0, 0);
        finish();
        return false;
    }
    int loopIndex = static_cast<int>(std::floor(t / duration));
    if (loops >= 0 && loopIndex >= std::max(1, loops)) {
        int last = std::max(1, loops) - 1;
        applyAt(duration, last);
        finish();
        return false;
    }
    float loopTime = t - static_cast<float>(loopIndex) * duration;
    int prevLoop = before - delay + kEps >= 0
                       ? static_cast<int>(std::floor((before - delay + kEps) / duration))
                       : 0;
    if (loopIndex != prevLoop) {
        // Close the previous round at its end value, then restart the children.
        applyAt(duration, prevLoop);
        // The call above also ran the children and callbacks still due, so their state can be
        // cleared for the new round.
        if (isSequence_) {
            for (auto& e : entries_) {
                e.fired = false;
                if (e.tween) {
                    e.tween->elapsed_ = 0;
                    e.tween->completed_ = false;
                    // Keep begun_: start values captured in the first round
                    // stay, so a repeating sequence does not drift.
                }
            }
        }
    }
    applyAt(loopTime, loopIndex);
    return true;
}

void Tween::finish() {
    if (completed_)
        return;
    // Set before the callbacks run, so a kill from one of them returns at once. They run from a
    // copy, as a callback may add another.
    completed_ = true;
    auto callbacks = onComplete;
    for (auto& c : callbacks)
        if (c)
            c();
}

void Tween::kill(bool complete) {
    if (killed_ || completed_)
        return;
    if (complete && !targetGone()) {
        // A tween killed during its delay has not read its start value yet, and apply needs it.
        if (!begun_) {
            begun_ = true;
            if (begin)
                begin();
        }
        // An endless tween lands on the end of round 0, so with Yoyo it stops at the end value
        // too.
        int last = loops < 0 ? 0 : std::max(1, loops) - 1;
        if (isSequence_) {
            seekSequence(duration);
        } else {
            applyAt(duration, last);
        }
        finish();
    }
    killed_ = true;
}

bool TweenHandle::isActive() const {
    auto t = tween_.lock();
    return t && t->isActive();
}

#define WITH_TWEEN(body)          \
    if (auto t = tween_.lock()) { \
        body;                     \
    }                             \
    return *this

TweenHandle& TweenHandle::setDelay(float seconds) {
    // Set a child's delay before it enters a sequence: insert reads it once to place the child.
    WITH_TWEEN(t->delay = std::max(0.0f, seconds));
}
TweenHandle& TweenHandle::setEase(Ease ease) {
    WITH_TWEEN(t->ease = ease);
}
TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
    WITH_TWEEN(t->loops = loops; t->loopType = type);
}
TweenHandle& TweenHandle::onComplete(Tween::Callback callback) {
    WITH_TWEEN(t->onComplete.push_back(std::move(callback)));
}
TweenHandle& TweenHandle::onUpdate(Tween::Callback callback) {
    WITH_TWEEN(t->onUpdate = std::move(callback));
}
TweenHandle& TweenHandle::setTarget(const void* target) {
    WITH_TWEEN(t->targetId = target);
}
TweenHandle& TweenHandle::append(const TweenHandle& child) {
    // A child handle that has expired locks to null, which insert ignores.
    WITH_TWEEN(t->append(child.lock()));
}
TweenHandle& TweenHandle::join(const TweenHandle& child) {
    WITH_TWEEN(t->join(child.lock()));
}
TweenHandle& TweenHandle::insert(float at, const TweenHandle& child) {
    WITH_TWEEN(t->insert(at, child.lock()));
}
TweenHandle& TweenHandle::appendInterval(float seconds) {
    WITH_TWEEN(t->appendInterval(seconds));
}
TweenHandle& TweenHandle::appendCallback(Tween::Callback callback) {
    WITH_TWEEN(t->appendCallback(std::move(callback)));
}

#undef WITH_TWEEN

void TweenHandle::kill(bool complete) {
    if (auto t = tween_.lock())
        t->kill(complete);
}

}  // namespace engine
