#pragma once

// A relay that turns the pointer events on its object into callbacks: press
// (down and up), tap, drag begin, drag step, drag end and pointer up. In its
// movable mode the object follows the finger while dragged (a piece the
// player moves in a brain teaser); in its no-move mode it stays put and
// only reports (the find-items picture's tap relay). Each setter stores one
// callback and sets the mode its name says (or leaves it); the last
// mode-setting call decides. Unset callbacks are skipped.
//
// Positions passed on are pointer world positions, the world point under
// the pointer at that moment; the drag-end callback gets the object's own
// world position instead. Taps are reported on every pointer up, whether or
// not the pointer moved: a listener that tells taps from drags compares
// positions itself.

#include "engine/core/Delegate.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
}

namespace glintora {

class ItemDrags : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
    ENGINE_COMPONENT(ItemDrags)
public:
    using PointerEvent = engine::PointerEventData&;

    int id = 0;
    engine::Handle<engine::Image> imgSelf;
    bool isNomove = false;
    engine::Vector3 initPos;

    void SetData(int newId, engine::Delegate<void(int)> beginCallback,
                 engine::Delegate<void(int, engine::Vector3)> callback);
    void SetClick(engine::Delegate<void(engine::Vector3)> clickCallback);
    void SetClick(int newId, engine::Delegate<void(int, engine::Vector3)> clickCallback);
    void SetPointerDown(int newId, engine::Delegate<void(int, engine::Vector3)> pointerDown);
    void SetPointerDown(engine::Delegate<void(PointerEvent)> pointerDownCallback);
    void SetPointerDownNoMove(engine::Delegate<void(PointerEvent)> pointerDownCallback);
    void SetPointerDownNoMove(int newId,
                              engine::Delegate<void(int, PointerEvent)> pointerDownCallback);
    void SetDragNoMove(int newId, engine::Delegate<void(int, engine::Vector3)> dragCallback);
    void SetDrag(engine::Delegate<void(PointerEvent)> dragCallback);
    void SetDrag(int newId, engine::Delegate<void(int, PointerEvent)> dragCallback);
    void SetPointerUp(int newId, engine::Delegate<void(int, engine::Vector3)> pointerUpCallback);
    void SetPointerUp(engine::Delegate<void(PointerEvent)> pointerEventDataUp);
    void SetPress(engine::Delegate<void(bool)> pointerDown);
    void SetPress(int newId, engine::Delegate<void(int, bool)> pressCallBack);
    void SetMove() { isNomove = false; }
    void SetNoMove() { isNomove = true; }
    // Puts the object back at the local position SetData recorded.
    void InitPos();

    void onPointerDown(engine::PointerEventData& event) override;
    void onPointerUp(engine::PointerEventData& event) override;
    void onBeginDrag(engine::PointerEventData& event) override;
    void onDrag(engine::PointerEventData& event) override;
    void onEndDrag(engine::PointerEventData& event) override;

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void awake() override;

private:
    static engine::Vector3 worldPointOf(const engine::PointerEventData& event);

    engine::Delegate<void(int)> beginCallback_;
    engine::Delegate<void(int, engine::Vector3)> endCallback_;
    engine::Delegate<void(engine::Vector3)> click_;
    engine::Delegate<void(int, engine::Vector3)> clickWithId_;
    engine::Delegate<void(int, engine::Vector3)> beginPosition_;
    engine::Delegate<void(PointerEvent)> pointerDown_;
    engine::Delegate<void(int, PointerEvent)> pointerDownWithId_;
    engine::Delegate<void(int, engine::Vector3)> dragPosition_;
    engine::Delegate<void(PointerEvent)> drag_;
    engine::Delegate<void(int, PointerEvent)> dragWithId_;
    engine::Delegate<void(int, engine::Vector3)> upPosition_;
    engine::Delegate<void(PointerEvent)> up_;
    engine::Delegate<void(bool)> press_;
    engine::Delegate<void(int, bool)> pressWithId_;
};

}  // namespace glintora
