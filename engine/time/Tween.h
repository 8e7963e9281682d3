#pragma once

// One animation of a value over time, or a sequence of them. A tween waits
// `delay` seconds, reads its start value, then drives the value to the end
// over `duration` seconds through an ease, `loops` times; at the end it
// calls its completion callbacks and leaves the manager. A tween whose
// target has been destroyed dies silently (no completion).
//
// Tweens are owned by the manager (Tweens); callers keep a TweenHandle,
// which reads inactive once the tween has completed or been killed.

#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    using Callback = std::function<void()>;

    // The target for kill-by-target and the life token that ends the tween
    // with its object.
    const void* targetId = nullptr;
    std::weak_ptr<const void> targetLife;
    bool hasTargetLife = false;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    std::vector<Callback> onComplete;
    Callback onUpdate;

    // Value plumbing: begin reads the start value, apply writes the value
    // for an eased progress.
    std::function<void()> begin;
    std::function<void(float)> apply;

    bool isSequence() const { return isSequence_; }
    bool isActive() const { return !killed_ && !completed_; }
    bool isComplete() const { return completed_; }
    // Seconds into the tween, delay included.
    float elapsed() const { return elapsed_; }
    // Delay plus every loop (infinite loops: negative).
    float fullDuration() const;

    // Sequence building: children are driven by the sequence, not the
    // manager.
    void append(const std::shared_ptr<Tween>& child);
    void join(const std::shared_ptr<Tween>& child);
    void insert(float at, const std::shared_ptr<Tween>& child);
    void appendInterval(float seconds);
    void appendCallback(Callback callback);

    // Moves the tween by `dt` seconds; returns false once it is over.
    bool advance(float dt);
    void kill(bool complete);
    bool targetGone() const { return hasTargetLife && targetLife.expired(); }
    bool ownedBySequence() const { return inSequence_; }

    static std::shared_ptr<Tween> makeSequence();

private:
    struct Entry {
        float at = 0;
        std::shared_ptr<Tween> tween;
        Callback callback;
        bool fired = false;
    };

    void applyAt(float loopTime, int loopIndex);
    void seekSequence(float localTime);
    void finish();
    float lastEntryStart_ = 0;

    bool isSequence_ = false;
    bool inSequence_ = false;
    bool begun_ = false;
    bool killed_ = false;
    bool completed_ = false;
    float elapsed_ = 0;
    std::vector<Entry> entries_;
};

// A weak reference to a tween with the fluent settings; every call is a
// no-op once the tween is over.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Tween>& tween) : tween_(tween) {}

    bool isActive() const;
    explicit operator bool() const { return isActive(); }
    std::shared_ptr<Tween> lock() const { return tween_.lock(); }

    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease ease);
    TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& onComplete(Tween::Callback callback);
    TweenHandle& onUpdate(Tween::Callback callback);
    // Kill-by-target groups this tween under `target`'s id.
    TweenHandle& setTarget(const void* target);

    // Sequence building (the handle must be a sequence).
    TweenHandle& append(const TweenHandle& child);
    TweenHandle& join(const TweenHandle& child);
    TweenHandle& insert(float at, const TweenHandle& child);
    TweenHandle& appendInterval(float seconds);
    TweenHandle& appendCallback(Tween::Callback callback);

    // Stops the tween; with complete, jumps to the end value and calls the
    // completion callbacks first.
    void kill(bool complete = false);

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
