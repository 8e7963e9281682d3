#pragma once

// What a pointer handler receives. Positions are screen points (pixels,
// origin bottom-left, y up, as touches report them); worldPosition of a
// raycast is the world point under the pointer (origin at the screen
// centre).

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;
class Graphic;

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Vector3 worldPosition;
    Vector2 screenPosition;
    int depth = 0;  // draw order: higher is on top
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // current screen point
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // screen point of the press
    Vector2 scrollDelta;    // wheel steps (scroll events)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Handle<GameObject> pointerEnter;     // hit object under the pointer
    Handle<GameObject> pointerPress;     // the object that took the press (gets up/click)
    Handle<GameObject> rawPointerPress;  // the hit object at press time
    Handle<GameObject> pointerDrag;      // the object that takes drag events
    bool dragging = false;
    // A handler of the potential drag may clear it so that the drag starts
    // with the first move (a slider follows the pointer at once).
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void use() { used = true; }
};

}  // namespace engine
