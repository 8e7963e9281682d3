#pragma once

// Plays the named states of an AnimatorController on its object and the
// object's children, on the engine clock (scaled frame time x speed). The
// default state starts each time the animator is enabled; Play(state)
// switches to a state from its start. A looping state wraps; any other
// holds its last pose and stops. Events whose time the playhead passes call
// the method of that name on the object's components that expose it
// (AnimationEventReceiver); a name no component exposes is logged.
//
// Prefab settings: "controller" (content path), "speed".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::string controller;
    float speed = 1;

    // Uses `asset` instead of the content path.
    void setController(std::shared_ptr<const AnimatorController> asset);
    const AnimatorController* controllerAsset() const { return asset_.get(); }

    // Starts `state` from its beginning (also the one already playing). An
    // unknown state is an error (logged); what was playing goes on.
    Status Play(std::string_view state);
    bool hasState(std::string_view state) const;
    // A state is playing until a non-looping one reaches its end.
    bool isPlaying() const { return clip_ != nullptr && playing_; }
    // The state last started ("" before any).
    const std::string& currentState() const { return state_; }
    // Seconds into the current state (within the current round for a loop).
    float stateTime() const { return time_; }

    // Moves the playhead by `seconds` (what update does with the frame time).
    void advance(float seconds);

    void visitFields(FieldVisitor& v) override {
        v.field("controller", controller);
        v.field("speed", speed);
    }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    struct Binding {
        Handle<GameObject> target;
        bool missing = false;
    };
    void ensureLoaded();
    void bind();
    void applyPose(float time);
    // Fires the events in (from, to], or [from, to] with `fromIncluded`;
    // false once an event handler switched the state.
    bool fireEvents(float from, float to, bool fromIncluded);
    void dispatch(const AnimationEvent& event);

    std::shared_ptr<const AnimatorController> asset_;
    const AnimationClip* clip_ = nullptr;
    std::string state_;
    std::vector<Binding> bindings_;
    float time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;  // no frame has advanced the state yet
    bool loadTried_ = false;
    unsigned generation_ = 0;
};

}  // namespace engine
