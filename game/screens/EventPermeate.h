#pragma once

// Lets taps through an overlay to one object under it. The overlay (the
// spotlight's full-screen mask) takes every pointer event; each one is
// passed on to `target` only when the target lies under the pointer, so a
// tap outside the hole, or on anything else under it, goes nowhere.
//
// A click reaches the target as a submit and then a click. A component
// that takes both (a button) hears only the submit: forwarding both would
// press it twice for one tap.

#include "engine/events/EventHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace glintora {

class EventPermeate : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
    ENGINE_COMPONENT(EventPermeate)
public:
    engine::Handle<engine::GameObject> target;

    void onPointerDown(engine::PointerEventData& event) override;
    void onPointerUp(engine::PointerEventData& event) override;
    void onPointerClick(engine::PointerEventData& event) override;

private:
    // The target, when it is among the objects under the event's pointer.
    engine::GameObject* TargetUnder(const engine::PointerEventData& event) const;
};

}  // namespace glintora
