/*
 * Plays one clip of a controller at a time on the object and its children. Play picks the state,
 * resolves each track's target, applies the pose at time 0 and leaves that state's events to the
 * next update; each update moves the playhead by frame time times speed, writes the pose and fires
 * the events it passed. An event handler may call Play or setController in the middle of this, so
 * both raise generation_, and the code that fires events compares it to know that the clip it was
 * working on is no longer current.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
// Frame times are floats: ten frames of 0.1 s may sum to just under 1 s,
// which must still reach the end of a 1-second state.
constexpr float kEndSlack = 1e-5f;
}  // namespace

void Animator::awake() {
    ensureLoaded();
}

void Animator::ensureLoaded() {
    // Once: a broken controller is logged when first needed, not every Play.
    if (asset_ || controller.empty() || loadTried_)
        return;
    loadTried_ = true;
    auto loaded = AnimatorController::load(controller);
    if (!loaded) {
        Log::error("Animator on '" + gameObject().path() + "': " + loaded.error().message);
        return;
    }
    asset_ = loaded.value();
}

// clip_ points into the asset being replaced, so it is cleared, and nothing plays until the next
// Play or onEnable.
void Animator::setController(std::shared_ptr<const AnimatorController> asset) {
    asset_ = std::move(asset);
    clip_ = nullptr;
    state_.clear();
    playing_ = false;
    ++generation_;
}

void Animator::onEnable() {
    if (asset_ && !asset_->defaultState.empty())
        (void)Play(asset_->defaultState);
}

bool Animator::hasState(std::string_view state) const {
    return asset_ && asset_->state(state);
}

// Restarts from 0 even if the state is already playing. An unknown state returns an error and
// leaves the current one running. fresh_ makes the next advance include events at exactly 0, which
// would otherwise fall outside its range.
Status Animator::Play(std::string_view state) {
    ensureLoaded();  // a Play before the object first joined a scene
    const AnimationClip* clip = asset_ ? asset_->state(state) : nullptr;
    if (!clip) {
        Error e = makeError("Animator on '" + gameObject().path() + "' has no state '" +
                            std::string(state) + "'");
        Log::warning(e.message);
        return e;
    }
    clip_ = clip;
    state_ = std::string(state);
    time_ = 0;
    playing_ = true;
    fresh_ = true;
    ++generation_;
    bind();
    applyPose(0);
    return {};
}

void Animator::update() {
    advance(Time::deltaTime() * speed);
}

// Paths are looked up once per Play, so a child added or renamed later is not picked up until the
// next one. A track without a target is warned about here and skipped by applyPose.
void Animator::bind() {
    bindings_.assign(clip_->tracks.size(), {});
    for (std::size_t i = 0; i < clip_->tracks.size(); ++i) {
        const std::string& path = clip_->tracks[i].path;
        GameObject* target = path.empty() ? &gameObject() : gameObject().find(path);
        bindings_[i].target = target;
        if (!target) {
            bindings_[i].missing = true;
            Log::warning("Animator on '" + gameObject().path() + "', state '" + state_ +
                         "': no object '" + path + "' to animate");
        }
    }
}

void Animator::applyPose(float time) {
    for (std::size_t i = 0; i < clip_->tracks.size() && i < bindings_.size(); ++i) {
        GameObject* o = bindings_[i].target.get();
        if (!o)
            continue;
        const AnimationTrack& track = clip_->tracks[i];
        const Vector4 v = track.valueAt(time);
        RectTransform& t = o->transform();
        switch (track.property) {
            case AnimatedProperty::Position: {
                const Vector3 p = t.localPosition();
                t.setLocalPosition({v.x, v.y, p.z});
                break;
            }
            case AnimatedProperty::Scale: {
                const Vector3 s = t.localScale();
                t.setLocalScale({v.x, v.y, s.z});
                break;
            }
            case AnimatedProperty::Rotation: {
                const Vector3 e = t.localEulerAngles();
                t.setLocalEulerAngles({e.x, e.y, v.x});
                break;
            }
            case AnimatedProperty::Alpha:
                if (auto* g = o->getComponent<Graphic>())
                    g->color.a = v.x;
                else if (auto* group = o->getComponent<CanvasGroup>())
                    group->alpha = v.x;
                break;
            case AnimatedProperty::Color:
                if (auto* g = o->getComponent<Graphic>())
                    g->color = {v.x, v.y, v.z, v.w};
                break;
            case AnimatedProperty::Active:
                // Switching the animator's own object off would stop the
                // animator itself; content animates children for that.
                if (o != &gameObject() && o->activeSelf() != (v.x > 0.5f))
                    o->setActive(v.x > 0.5f);
                break;
            case AnimatedProperty::Sprite:
                if (auto* img = o->getComponent<Image>(); img && !track.sprites.empty())
                    img->sprite = track.sprites[track.keyAt(time)];
                break;
        }
    }
}

void Animator::advance(float seconds) {
    if (!clip_ || !playing_)
        return;
    // A negative speed cannot run the clip backwards; the playhead stays put.
    seconds = std::max(0.0f, seconds);
    const unsigned generation = generation_;
    float from = time_;
    bool fromIncluded = fresh_;
    fresh_ = false;
    float to = time_ + seconds;
    const float length = clip_->length;

    // A clip that does not loop, or has no length, stops on its last pose. The playhead is set to
    // exactly length, so an event placed at the end falls within the range.
    if (!clip_->loop || length <= 0) {
        const bool ended = to >= length - kEndSlack;
        if (ended)
            to = length;
        time_ = to;
        applyPose(time_);
        if (!fireEvents(from, to, fromIncluded))
            return;
        if (ended && generation == generation_)
            playing_ = false;
        return;
    }
    // A loop: each round the frame completes fires its events up to the
    // end, then the next round starts at 0 (the end and the start are the
    // same instant, so events at either fire once each).
    float remaining = seconds;
    // With length 1, from at 0.9 and 1.3 seconds to go: events after 0.9 up to 1 fire and 1.2
    // remains, a full round fires and 0.2 remains, then the playhead rests at 0.2. The limit of
    // 1000 ends the loop for a length at or below kEndSlack, where the condition would stay true.
    for (int rounds = 0; from + remaining >= length - kEndSlack && rounds < 1000; ++rounds) {
        // A handler changed the state, so the old round must not overwrite the new playhead.
        if (!fireEvents(from, length, fromIncluded))
            return;
        remaining = std::max(0.0f, remaining - (length - from));
        from = 0;
        fromIncluded = true;
    }
    time_ = std::min(from + remaining, length);
    applyPose(time_);
    (void)fireEvents(from, time_, fromIncluded);
}

// The range is open at from unless fromIncluded, so an event at 0.5 fires in the frame that ends
// at 0.5 and not again in the next.
bool Animator::fireEvents(float from, float to, bool fromIncluded) {
    const unsigned generation = generation_;
    const AnimationClip* clip = clip_;
    for (const AnimationEvent& e : clip->events) {
        const bool after = fromIncluded ? e.time >= from : e.time > from;
        if (!after || e.time > to)
            continue;
        dispatch(e);
        if (generation != generation_)
            return false;  // a handler played another state
    }
    return true;
}

void Animator::dispatch(const AnimationEvent& event) {
    // Handles first: a handler may destroy components while others wait.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get()))
            receivers.emplace_back(c.get());
    bool handled = false;
    for (auto& h : receivers) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        AnimationEventMethods methods;
        dynamic_cast<AnimationEventReceiver*>(c)->exposeAnimationEvents(methods);
        // invoke comes first so that later receivers still get an event that was already handled.
        handled = methods.invoke(event) || handled;
    }
    if (!handled)
        Log::warning("Animator on '" + gameObject().path() + "', state '" + state_ +
                     "': no component receives the event '" + event.functionName + "'");
}

}  // namespace engine
