/*
 * Forwards pointer events from the overlay to one chosen object. Each handler first asks
 * TargetUnder, which raycasts at the event's position through the current EventSystem, and does
 * nothing when the target is not hit. Down and up are passed straight on, while a click is
 * delivered in two steps, submit first.
 */
#include "game/screens/EventPermeate.h"

#include "engine/events/EventSystem.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/scene/GameObject.h"

namespace glintora {

engine::GameObject* EventPermeate::TargetUnder(const engine::PointerEventData& event) const {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* wanted = target.get();
    if (!events || !wanted)
        return nullptr;
    // The whole hit list is searched, since the overlay or other objects can be hit ahead of the
    // target.
    for (const engine::RaycastResult& hit : events->raycastAll(event.position))
        if (hit.gameObject.get() == wanted)
            return wanted;
    return nullptr;
}

void EventPermeate::onPointerDown(engine::PointerEventData& event) {
    if (engine::GameObject* object = TargetUnder(event))
        engine::ExecuteEvents::execute<engine::IPointerDownHandler>(
            object, [&event](engine::IPointerDownHandler& h) { h.onPointerDown(event); });
}

void EventPermeate::onPointerUp(engine::PointerEventData& event) {
    if (engine::GameObject* object = TargetUnder(event))
        engine::ExecuteEvents::execute<engine::IPointerUpHandler>(
            object, [&event](engine::IPointerUpHandler& h) { h.onPointerUp(event); });
}

void EventPermeate::onPointerClick(engine::PointerEventData& event) {
    engine::Handle<engine::GameObject> object(TargetUnder(event));
    if (!object)
        return;
    engine::ExecuteEvents::execute<engine::ISubmitHandler>(
        object.get(), [&event](engine::ISubmitHandler& h) { h.onSubmit(event); });
    // A submit handler may destroy the target, so the handle is checked again before the click is
    // sent.
    if (!object)
        return;
    engine::ExecuteEvents::execute<engine::IPointerClickHandler>(
        object.get(), [&event](engine::IPointerClickHandler& h) {
            if (!dynamic_cast<engine::ISubmitHandler*>(&h))
                h.onPointerClick(event);
        });
}

}  // namespace glintora
