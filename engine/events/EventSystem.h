#pragma once

// Turns pointer input into events on scene objects. For each pointer it
// raycasts the top-most raycast target (draw order, canvas groups that
// block respected) and delivers, bubbling up the tree to the first object
// with a handler:
//   down   -> IPointerDownHandler (the object that takes it, or else the
//             click handler, becomes the pressed object)
//   move   -> once past the drag threshold (or at the first move when the
//             potential-drag handler cleared useDragThreshold): IBeginDragHandler, then
//             IDragHandler on each move; a drag taken by another object
//             than the pressed one releases the press (no click)
//   up     -> IPointerUpHandler on the pressed object; IPointerClickHandler
//             when the pointer is released over the same click handler;
//             IEndDragHandler when dragging
//   wheel  -> IScrollHandler, from the object under the cursor up
// raycastAll lists everything under a point, top-most first, for
// components that pass events through to what lies below; the raycaster the
// frame driver sets (ui's GraphicRaycaster) finds it.

#include <map>
#include <vector>

#include "engine/events/PointerEventData.h"
#include "engine/events/Raycaster.h"
#include "engine/input/InputEvent.h"

namespace engine {

class EventSystem {
public:
    EventSystem();
    ~EventSystem();

    static EventSystem* current() { return current_; }

    // Screen pixels a press must move before it becomes a drag.
    float pixelDragThreshold = 10;

    // Pointer events in screen points (Input::pointerEvents()).
    void process(const std::vector<InputEvent>& pointerEvents);

    // What raycasts see; none until set, so nothing is hit. Not owned: it
    // must outlive the event system or be cleared first.
    void setRaycaster(const Raycaster* raycaster) { raycaster_ = raycaster; }

    std::vector<RaycastResult> raycastAll(Vector2 screenPoint) const;
    RaycastResult raycast(Vector2 screenPoint) const;

    // Whether the wheel at a screen point would reach a scroll handler that
    // takes it (a scroll view that scrolls by the wheel). A back end that
    // gives the wheel another meaning (an emulated pinch) asks this first.
    bool takesWheel(Vector2 screenPoint) const;

    // Whether a pointer that is down is over a raycast target.
    bool isPointerOverGameObject(int pointerId) const;
    // The state of a pointer that is down (null when it is not).
    const PointerEventData* pointer(int pointerId) const;
    // Drops every pointer (their presses end without up or click events).
    void reset() { pointers_.clear(); }

private:
    void pointerDown(int id, Vector2 position);
    void pointerMove(int id, Vector2 position);
    void pointerUp(int id, Vector2 position, bool canceled);
    void wheel(Vector2 position, Vector2 steps);

    static inline EventSystem* current_ = nullptr;
    const Raycaster* raycaster_ = nullptr;
    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
