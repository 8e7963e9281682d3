/*
 * Keeps one PointerEventData per pressed pointer and carries it from down through moves to up.
 * pointerDown creates the record and fixes which objects take the press and the drag; pointerMove
 * and pointerUp ignore ids without a record. Each step updates the record, raycasts anew and then
 * calls handlers through ExecuteEvents, so handlers see the current position and hit. The wheel
 * needs no press and uses a temporary record instead.
 */
#include "engine/events/EventSystem.h"

#include <algorithm>

#include "engine/events/EventHandlers.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine {

EventSystem::EventSystem() {
    current_ = this;
}

// Clears current_ only if it still points here: a system constructed later has replaced it and
// must stay current.
EventSystem::~EventSystem() {
    if (current_ == this)
        current_ = nullptr;
}

std::vector<RaycastResult> EventSystem::raycastAll(Vector2 screenPoint) const {
    return raycaster_ ? raycaster_->raycastAll(screenPoint) : std::vector<RaycastResult>{};
}

RaycastResult EventSystem::raycast(Vector2 screenPoint) const {
    // The raycaster lists hits top-most first, so the front one is the hit.
    auto hits = raycastAll(screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast.isValid();
}

// The result points into pointers_, so it must not be kept past the pointer's up or a reset().
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::process(const std::vector<InputEvent>& pointerEvents) {
    for (const InputEvent& e : pointerEvents) {
        switch (e.kind) {
            case InputEventKind::PointerDown:
                pointerDown(e.pointerId, e.position);
                break;
            case InputEventKind::PointerMove:
                pointerMove(e.pointerId, e.position);
                break;
            case InputEventKind::PointerUp:
                pointerUp(e.pointerId, e.position, false);
                break;
            case InputEventKind::PointerCancel:
                pointerUp(e.pointerId, e.position, true);
                break;
            case InputEventKind::Wheel:
                wheel(e.position, e.wheel);
                break;
            default:
                break;
        }
    }
}

namespace {

// The first object up from `start` with a scroll handler that takes the
// wheel now.
GameObject* wheelTarget(GameObject* start) {
    // Objects whose handlers decline the wheel are passed over, so a parent further up can still
    // take it.
    for (GameObject* o = start; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<IScrollHandler*>(c.get());
                h && c->isActiveAndEnabled() && h->takesWheel())
                return o;
    return nullptr;
}

}  // namespace

bool EventSystem::takesWheel(Vector2 screenPoint) const {
    return wheelTarget(raycast(screenPoint).gameObject.get()) != nullptr;
}

void EventSystem::wheel(Vector2 position, Vector2 steps) {
    PointerEventData p;
    p.pointerId = -1;
    p.position = p.pressPosition = position;
    p.scrollDelta = steps;
    p.pointerCurrentRaycast = raycast(position);
    p.pointerEnter = p.pointerCurrentRaycast.gameObject;
    // The target has at least one handler that takes the wheel, but execute calls every one on it,
    // so each is asked again.
    ExecuteEvents::execute<IScrollHandler>(wheelTarget(p.pointerCurrentRaycast.gameObject.get()),
                                           [&](IScrollHandler& h) {
                                               if (h.takesWheel())
                                                   h.onScroll(p);
                                           });
}

void EventSystem::pointerDown(int id, Vector2 position) {
    PointerEventData& p = pointers_[id];
    // Starts from a blank record, so a second down with the same id inherits no drag or click
    // state.
    p = PointerEventData{};
    p.pointerId = id;
    p.position = p.pressPosition = position;
    p.pointerCurrentRaycast = p.pointerPressRaycast = raycast(position);
    p.eligibleForClick = true;
    p.clickCount = 1;
    p.clickTime = Time::unscaledTime();
    GameObject* hit = p.pointerCurrentRaycast.gameObject.get();
    p.pointerEnter = hit;
    p.rawPointerPress = hit;
    GameObject* pressed = ExecuteEvents::executeHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.onPointerDown(p); });
    // Nobody took the down: the nearest click handler becomes the pressed object, so objects that
    // only handle clicks can still be clicked.
    if (!pressed)
        pressed = ExecuteEvents::getEventHandler<IPointerClickHandler>(hit);
    p.pointerPress = pressed;
    // Looked up separately from the press, so the two may differ, as with a button inside a
    // scrolling list. pointerMove settles which of them keeps the pointer.
    p.pointerDrag = ExecuteEvents::getEventHandler<IDragHandler>(hit);
    ExecuteEvents::execute<IInitializePotentialDragHandler>(
        p.pointerDrag.get(),
        [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(p); });
}

void EventSystem::pointerMove(int id, Vector2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    PointerEventData& p = it->second;
    // Must come before the position is overwritten, or the delta would be zero.
    p.delta = position - p.position;
    p.position = position;
    p.pointerCurrentRaycast = raycast(position);
    p.pointerEnter = p.pointerCurrentRaycast.gameObject;
    // The distance is measured from the press point, not from the last move, so slow movement adds
    // up. With the default threshold of 10, a press at (100, 100) becomes a drag at (106, 108),
    // exactly 10 away.
    if (p.pointerDrag && !p.dragging &&
        (!p.useDragThreshold ||
         Vector2::distance(position, p.pressPosition) >= pixelDragThreshold)) {
        ExecuteEvents::execute<IBeginDragHandler>(p.pointerDrag.get(),
                                                  [&](IBeginDragHandler& h) { h.onBeginDrag(p); });
        // Set after the begin handlers, which therefore still see dragging as false. The same move
        // goes on to deliver the first onDrag below.
        p.dragging = true;
    }
    if (p.dragging && p.pointerDrag) {
        // The drag belongs to another object, so the pressed one gets its up now and loses the
        // click. On later moves pointerPress is already null and execute does nothing.
        if (p.pointerPress != p.pointerDrag) {
            ExecuteEvents::execute<IPointerUpHandler>(
                p.pointerPress.get(), [&](IPointerUpHandler& h) { h.onPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
        ExecuteEvents::execute<IDragHandler>(p.pointerDrag.get(),
                                             [&](IDragHandler& h) { h.onDrag(p); });
    }
}

void EventSystem::pointerUp(int id, Vector2 position, bool canceled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    PointerEventData p = it->second;  // handlers may start new presses
    pointers_.erase(it);
    p.delta = position - p.position;
    p.position = position;
    p.pointerCurrentRaycast = raycast(position);
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();
    ExecuteEvents::execute<IPointerUpHandler>(p.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.onPointerUp(p); });
    // A click needs the release to resolve to the pressed object, not to the same hit object:
    // pressing a button's label and releasing over its icon still clicks the button.
    GameObject* clickHandler = ExecuteEvents::getEventHandler<IPointerClickHandler>(over);
    if (!canceled && p.eligibleForClick && p.pointerPress && p.pointerPress.get() == clickHandler)
        ExecuteEvents::execute<IPointerClickHandler>(
            p.pointerPress.get(), [&](IPointerClickHandler& h) { h.onPointerClick(p); });
    // Not tied to canceled: a drag that has begun gets its end event after a cancel as well.
    if (p.dragging && p.pointerDrag)
        ExecuteEvents::execute<IEndDragHandler>(p.pointerDrag.get(),
                                                [&](IEndDragHandler& h) { h.onEndDrag(p); });
}

}  // namespace engine
