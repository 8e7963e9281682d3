/*
 * Stores callbacks through the setters and calls them from the engine's pointer events. The
 * setters share one id and one movable flag, so the latest call decides both for callbacks stored
 * earlier too. Within an event the callbacks run in a fixed order, which listeners can depend on.
 * Dragging either moves the object or reports the steps, depending on the flag.
 */
#include "game/finditems/ItemDrags.h"

#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace glintora {

using engine::Vector3;

void ItemDrags::visitFields(engine::FieldVisitor& v) {
    v.field("id", id);
    v.field("isNomove", isNomove);
}

void ItemDrags::awake() {
    imgSelf = gameObject().getComponent<engine::Image>();
}

Vector3 ItemDrags::worldPointOf(const engine::PointerEventData& event) {
    // UI raycasts hit the screen plane, so the point under the pointer is
    // its screen point in world space, also where no target was hit.
    const engine::Vector2 w = engine::Input::screenToWorld(event.position);
    return {w.x, w.y, 0};
}

// Records the current local position as the one InitPos returns to, so call it once the object is
// in its place.
void ItemDrags::SetData(int newId, engine::Delegate<void(int)> beginCallback,
                        engine::Delegate<void(int, Vector3)> callback) {
    id = newId;
    beginCallback_ = std::move(beginCallback);
    endCallback_ = std::move(callback);
    initPos = transform().localPosition();
    isNomove = false;
}

void ItemDrags::SetClick(engine::Delegate<void(Vector3)> clickCallback) {
    click_ = std::move(clickCallback);
    isNomove = true;
}

// The id is shared: after SetClick(3, f) and then SetPointerUp(1, g), a tap calls f with 1.
void ItemDrags::SetClick(int newId, engine::Delegate<void(int, Vector3)> clickCallback) {
    id = newId;
    clickWithId_ = std::move(clickCallback);
    isNomove = true;
}

// Despite its name, this callback runs from onBeginDrag, not at the press. The overload without an
// id is the one called at pointer down. Neither changes the mode.
void ItemDrags::SetPointerDown(int newId, engine::Delegate<void(int, Vector3)> pointerDown) {
    id = newId;
    beginPosition_ = std::move(pointerDown);
}

void ItemDrags::SetPointerDown(engine::Delegate<void(PointerEvent)> pointerDownCallback) {
    pointerDown_ = std::move(pointerDownCallback);
}

void ItemDrags::SetPointerDownNoMove(engine::Delegate<void(PointerEvent)> pointerDownCallback) {
    pointerDown_ = std::move(pointerDownCallback);
    isNomove = true;
}

void ItemDrags::SetPointerDownNoMove(
    int newId, engine::Delegate<void(int, PointerEvent)> pointerDownCallback) {
    id = newId;
    pointerDownWithId_ = std::move(pointerDownCallback);
    isNomove = true;
}

void ItemDrags::SetDragNoMove(int newId, engine::Delegate<void(int, Vector3)> dragCallback) {
    id = newId;
    dragPosition_ = std::move(dragCallback);
    isNomove = true;
}

void ItemDrags::SetDrag(engine::Delegate<void(PointerEvent)> dragCallback) {
    drag_ = std::move(dragCallback);
    isNomove = true;
}

void ItemDrags::SetDrag(int newId, engine::Delegate<void(int, PointerEvent)> dragCallback) {
    id = newId;
    dragWithId_ = std::move(dragCallback);
    isNomove = true;
}

void ItemDrags::SetPointerUp(int newId, engine::Delegate<void(int, Vector3)> pointerUpCallback) {
    id = newId;
    upPosition_ = std::move(pointerUpCallback);
}

void ItemDrags::SetPointerUp(engine::Delegate<void(PointerEvent)> pointerEventDataUp) {
    up_ = std::move(pointerEventDataUp);
}

void ItemDrags::SetPress(engine::Delegate<void(bool)> pointerDown) {
    press_ = std::move(pointerDown);
    isNomove = true;
}

void ItemDrags::SetPress(int newId, engine::Delegate<void(int, bool)> pressCallBack) {
    id = newId;
    pressWithId_ = std::move(pressCallBack);
    isNomove = true;
}

void ItemDrags::InitPos() {
    transform().setLocalPosition(initPos);
}

// A callback may destroy this object (a level ending on the last find), so
// each step reads the callbacks through a handle to itself.
void ItemDrags::onPointerDown(engine::PointerEventData& event) {
    engine::Handle<ItemDrags> self(this);
    if (press_)
        press_(true);
    if (self && pressWithId_)
        pressWithId_(id, true);
    if (self && pointerDown_)
        pointerDown_(event);
    if (self && pointerDownWithId_)
        pointerDownWithId_(id, event);
}

void ItemDrags::onBeginDrag(engine::PointerEventData& event) {
    engine::Handle<ItemDrags> self(this);
    if (beginCallback_)
        beginCallback_(id);
    if (self && beginPosition_)
        beginPosition_(id, worldPointOf(event));
}

void ItemDrags::onDrag(engine::PointerEventData& event) {
    // In movable mode the drag-step callbacks are not called, even when set.
    if (!isNomove) {
        const Vector3 p = worldPointOf(event);
        // The object's position jumps to the pointer's point, without keeping the offset at which
        // it was grabbed. Its z stays, since worldPointOf gives 0 there.
        transform().setPosition({p.x, p.y, transform().position().z});
        return;
    }
    engine::Handle<ItemDrags> self(this);
    if (dragPosition_)
        dragPosition_(id, worldPointOf(event));
    if (self && drag_)
        drag_(event);
    if (self && dragWithId_)
        dragWithId_(id, event);
}

// Runs in both modes. In no-move mode the position passed is simply where the object stands, not
// where the pointer was let go.
void ItemDrags::onEndDrag(engine::PointerEventData&) {
    if (endCallback_)
        endCallback_(id, transform().position());
}

void ItemDrags::onPointerUp(engine::PointerEventData& event) {
    engine::Handle<ItemDrags> self(this);
    // Taken once before any callback, so the tap and pointer-up listeners get the same point.
    const Vector3 at = worldPointOf(event);
    if (press_)
        press_(false);
    if (self && pressWithId_)
        pressWithId_(id, false);
    // The tap comes before the pointer-up callbacks. FindItemsContent needs this order: its
    // OnClick reads isDraged, which its pointer-up callback OnEndDrag clears, so the other way
    // round a pan would be judged as a tap.
    if (self && click_)
        click_(at);
    if (self && clickWithId_)
        clickWithId_(id, at);
    if (self && upPosition_)
        upPosition_(id, at);
    if (self && up_)
        up_(event);
}

}  // namespace glintora
