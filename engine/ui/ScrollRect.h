#pragma once

// A scroll view: dragging anywhere over it moves its content inside the
// viewport, and after release the content coasts (inertia) and, when it was
// pulled past an edge, springs back (elastic) or never leaves the edges
// (clamped).
//
// Positions are measured in the viewport's local space from the content's
// world corners, so a scaled or moved content (a pinch-zoomed picture) is
// bounded by what is really shown. A content smaller than the viewport is
// treated as if it were the viewport's size, grown about its pivot, so it
// rests at its pivot's side.
//
// Motion runs in lateUpdate on the unscaled frame time and is integrated
// exactly (exponential decay for coasting, a critically damped spring for
// the way back), so it covers the same distance whatever the frame rate.
//
// Drags arrive from anything inside that has no drag handler of its own (a
// button in the content passes its drag up here; the event system then
// cancels the button's press, so it does not click). Only the pointer that
// began the drag moves the view; disabling the component ends the drag and
// stops all motion.

#include <span>
#include <string_view>

#include "engine/core/MulticastDelegate.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    // The visible area; the scroll view's own rect when unset.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the spring takes to bring an over-pulled content most of the
    // way back.
    float elasticity = 0.1f;
    bool inertia = true;
    // The fraction of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    // Content units per wheel step; 0 leaves the wheel alone (on the desktop
    // it then pinches, as over a zoomable picture).
    float scrollSensitivity = 0;

    // Called with the normalised position in lateUpdate when the content or
    // either rectangle has moved since the last call (drags, coasting,
    // setters, layout).
    MulticastDelegate<void(Vector2)> onValueChanged;

    // Content units per second, in the viewport's space.
    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0 when the content's left (bottom) edge is at the viewport's left
    // (bottom) edge, 1 at the right (top) edge; outside 0..1 when pulled
    // past an edge. A content no larger than the viewport reads 0 or 1.
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);

    // Wheel steps: positive y shows more of the content's top (the wheel
    // turned away from the user), positive x more of its right side.
    void scrollBy(Vector2 wheelSteps);

    // The drag handlers are virtual so a derived view can replace the
    // dragging while keeping the rest.
    void onInitializePotentialDrag(PointerEventData& event) override;
    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;
    void onScroll(PointerEventData& event) override { scrollBy(event.scrollDelta); }
    bool takesWheel() const override;

    void visitFields(FieldVisitor& v) override;

    static std::span<const std::string_view> movementTypeNames();

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };

    RectTransform& viewRect() const;
    Bounds viewBounds() const;
    // The content's bounds in the viewport's space, grown to the viewport's
    // size about its pivot where smaller.
    Bounds contentBounds() const;
    // How far the content (moved by `delta` in viewport space) must move
    // to sit inside the edges on the axes that scroll.
    Vector2 calculateOffset(Vector2 delta) const;
    // Moves the content by `delta` in viewport space.
    void moveContent(Vector2 delta);
    // The content's pivot in viewport space.
    Vector2 contentPosition() const;
    float normalizedAxis(int axis) const;
    void setNormalizedAxis(int axis, float value);
    bool localPointer(const PointerEventData& event, Vector2& out) const;
    void notifyIfMoved();

    Vector2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = -1;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    Bounds prevView_, prevContent_;
    bool hasPrev_ = false;
};

}  // namespace engine
