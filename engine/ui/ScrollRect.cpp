/*
 * Moves a content rect within a view by dragging, wheel, normalized position, or on its own after
 * release. Each path works out a delta in the view's space and hands it to moveContent;
 * calculateOffset supplies the correction that brings the content back to an edge. onBeginDrag
 * stores the start that onDrag measures from. While a drag lasts, lateUpdate only measures the
 * velocity, and once onEndDrag clears the flag it uses that velocity to coast or spring back. It
 * ends by comparing the state with the previous frame's to raise onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 3> kMovementNames{"Unrestricted", "Elastic", "Clamped"};

// Below these the motion is over: the spring snaps onto the edge and
// coasting stops.
constexpr float kRestSpeed = 1;        // content units per second
constexpr float kRestDistance = 0.5f;  // content units

float& at(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float at(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far a pull of `overStretch` past the edge shows: it approaches the
// view's size and never reaches it, so the pull gets harder the further it
// goes.
float rubberDelta(float overStretch, float viewSize) {
    // In a view of 100, a pull of 100 shows as about 35.5 and a pull of 400 as 68.75. The sign of
    // the pull is kept, and a view without size shows none.
    if (viewSize <= 0)
        return 0;
    float shown = (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
    return std::copysign(shown, overStretch);
}

}  // namespace

std::span<const std::string_view> ScrollRect::movementTypeNames() {
    return kMovementNames;
}

void ScrollRect::visitFields(FieldVisitor& v) {
    v.field("content", content);
    v.field("viewport", viewport);
    v.field("horizontal", horizontal);
    v.field("vertical", vertical);
    v.field("movementType", movementType, kMovementNames);
    v.field("elasticity", elasticity);
    v.field("inertia", inertia);
    v.field("decelerationRate", decelerationRate);
    v.field("scrollSensitivity", scrollSensitivity);
}

RectTransform& ScrollRect::viewRect() const {
    RectTransform* v = viewport.get();
    return v ? *v : transform();
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    Rect r = viewRect().rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    // Without content the bounds equal the view's, so nothing is hidden and no edge is
    // overstepped.
    if (!c)
        return viewBounds();
    // Through the levels between the two only: a window popping in from
    // scale zero makes the world matrices singular for a frame, and bounds
    // taken through them would look pulled past an edge.
    Affine2 toView = c->matrixTo(viewRect());
    Rect r = c->rect();
    // Four corners are needed because the content may be rotated against the view; its min and max
    // alone would not bound it.
    Vector2 corners[4] = {toView.apply(r.min()), toView.apply({r.x, r.y + r.height}),
                          toView.apply(r.max()), toView.apply({r.x + r.width, r.y})};
    Bounds b{corners[0], corners[0]};
    for (const Vector2& p : corners) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    Bounds view = viewBounds();
    Vector2 pivot = c->pivot();
    // Content smaller than the view is widened to the view's size, split by the pivot. With view
    // 100, content 60 and pivot 1, the 40 spare units all go below min, so the content rests with
    // its max edge on the view's.
    for (int a = 0; a < 2; ++a) {
        float excess = at(view.size(), a) - at(b.size(), a);
        if (excess > 0) {
            at(b.min, a) -= excess * at(pivot, a);
            at(b.max, a) += excess * (1 - at(pivot, a));
        }
    }
    return b;
}

// Returns what must be added to `delta` so that no gap opens at an edge. With the view at 0 to 100
// and content at -50 to 250, a delta of 70 puts the content's min at 20, so the offset is -20. One
// test per side is enough, as contentBounds() is never smaller than the view.
Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content)
        return offset;
    Bounds view = viewBounds();
    Bounds c = contentBounds();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical))
            continue;
        float lo = at(c.min, a) + at(delta, a);
        float hi = at(c.max, a) + at(delta, a);
        if (lo > at(view.min, a))
            at(offset, a) = at(view.min, a) - lo;
        else if (hi < at(view.max, a))
            at(offset, a) = at(view.max, a) - hi;
    }
    return offset;
}

Vector2 ScrollRect::contentPosition() const {
    RectTransform* c = content.get();
    if (!c)
        return {};
    return viewRect().worldToLocalMatrix().apply(c->position().xy());
}

// `delta` is in view space but the anchored position is in the parent's, so it is converted as a
// vector, without translation. If the parent is scaled by 2 relative to the view, a delta of 10
// becomes 5.
void ScrollRect::moveContent(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c || (delta.x == 0 && delta.y == 0))
        return;
    const GameObject* above = c->gameObject().parent();
    const RectTransform* parent = above ? &above->transform() : nullptr;
    Vector2 local = parent ? parent->matrixTo(viewRect()).inverse().applyVector(delta)
                           : viewRect().localToWorldMatrix().applyVector(delta);
    c->setAnchoredPosition(c->anchoredPosition() + local);
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::setNormalizedPosition(Vector2 position) {
    setNormalizedAxis(0, position.x);
    setNormalizedAxis(1, position.y);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return normalizedAxis(0);
}

float ScrollRect::verticalNormalizedPosition() const {
    return normalizedAxis(1);
}

// 0 means the min edges meet, 1 the max edges. With the view at 0 to 100 and content at -50 to
// 250, 200 units are hidden and the result is 0.25. It leaves the range 0 to 1 while the content
// is pulled past an edge.
float ScrollRect::normalizedAxis(int axis) const {
    Bounds view = viewBounds();
    Bounds c = contentBounds();
    float hidden = at(c.size(), axis) - at(view.size(), axis);
    // With practically nothing hidden the division would blow up, so the answer is just one end or
    // the other.
    if (hidden <= 1e-4f)
        return at(view.min, axis) > at(c.min, axis) ? 1.0f : 0.0f;
    return (at(view.min, axis) - at(c.min, axis)) / hidden;
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    setNormalizedAxis(0, value);
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    setNormalizedAxis(1, value);
}

// The inverse of normalizedAxis(): 0.25 of 200 hidden units puts the content's min 50 below the
// view's. Values outside 0 to 1 are not clamped, while NaN and infinity are refused before they
// can reach the transform.
void ScrollRect::setNormalizedAxis(int axis, float value) {
    if (!content || !std::isfinite(value))
        return;
    Bounds view = viewBounds();
    Bounds c = contentBounds();
    float hidden = at(c.size(), axis) - at(view.size(), axis);
    if (hidden <= 0)
        return;
    float newMin = at(view.min, axis) - value * hidden;
    Vector2 delta;
    at(delta, axis) = newMin - at(c.min, axis);
    // Ignores rounding noise, so setting the same value again does not count as a move.
    if (std::abs(at(delta, axis)) > 1e-4f)
        moveContent(delta);
}

void ScrollRect::scrollBy(Vector2 steps) {
    if (!isActiveAndEnabled() || !content)
        return;
    // A view that scrolls one way takes either wheel axis.
    if (vertical && !horizontal && std::abs(steps.x) > std::abs(steps.y))
        steps = {0, steps.x};
    else if (horizontal && !vertical && std::abs(steps.y) > std::abs(steps.x))
        steps = {steps.y, 0};
    Vector2 delta = steps * -scrollSensitivity;
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    // Only Clamped is corrected at once; in Elastic the content may overshoot here, and lateUpdate
    // springs it back.
    if (movementType == MovementType::Clamped)
        delta += calculateOffset(delta);
    moveContent(delta);
}

bool ScrollRect::takesWheel() const {
    return isActiveAndEnabled() && content && scrollSensitivity != 0 && (horizontal || vertical);
}

// A view scaled to zero has no inverse. `out` is then left as it was and the callers drop the
// event.
bool ScrollRect::localPointer(const PointerEventData& event, Vector2& out) const {
    Affine2 toWorld = viewRect().localToWorldMatrix();
    if (toWorld.determinant() == 0)
        return false;
    out = toWorld.inverse().apply(Input::screenToWorld(event.position));
    return true;
}

// The check keeps a second finger from wiping the velocity that a running drag is building up.
void ScrollRect::onInitializePotentialDrag(PointerEventData&) {
    // A finger that comes down on a coasting view stops it.
    if (!dragging_)
        velocity_ = {};
}

// The first pointer owns the drag until it ends. Both start positions are in view space, so onDrag
// can subtract them directly.
void ScrollRect::onBeginDrag(PointerEventData& event) {
    if (!isActiveAndEnabled() || dragging_ || !content)
        return;
    if (!localPointer(event, pointerStart_))
        return;
    contentStart_ = contentPosition();
    dragging_ = true;
    dragPointer_ = event.pointerId;
}

void ScrollRect::onDrag(PointerEventData& event) {
    if (!dragging_ || event.pointerId != dragPointer_ || !isActiveAndEnabled())
        return;
    Vector2 pointer;
    if (!localPointer(event, pointer))
        return;
    // Measured from the start of the drag and not from the last event, so corrections at an edge
    // do not add up and the content stays under the finger when it comes back.
    Vector2 target = contentStart_ + (pointer - pointerStart_);
    Vector2 current = contentPosition();
    Vector2 delta = target - current;
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    Vector2 offset = calculateOffset(delta);
    // The full offset first puts the content exactly on the edge; Elastic then gives part of the
    // pull back. Pulled 100 past the min edge of a view of 100, the offset is -100 and the content
    // ends about 35.5 past it.
    delta += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize = viewBounds().size();
        // Past the edge only part of the pull shows.
        for (int a = 0; a < 2; ++a)
            if (at(offset, a) != 0)
                at(delta, a) -= rubberDelta(at(offset, a), at(viewSize, a));
    }
    moveContent(delta);
}

void ScrollRect::onEndDrag(PointerEventData& event) {
    // Other fingers lifting do not end the drag. velocity_ is kept, for lateUpdate to carry on
    // with.
    if (event.pointerId == dragPointer_) {
        dragging_ = false;
        dragPointer_ = -1;
    }
}

// The content may have moved while disabled; forgetting the previous frame keeps that jump from
// being measured as velocity or reported as a change.
void ScrollRect::onEnable() {
    hasPrev_ = false;
}

void ScrollRect::onDisable() {
    dragging_ = false;
    dragPointer_ = -1;
    velocity_ = {};
}

void ScrollRect::lateUpdate() {
    if (!content)
        return;
    // Unscaled time keeps the view moving when game time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    if (dt > 0 && !dragging_) {
        Vector2 offset = calculateOffset({});
        if (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0) {
            Vector2 delta;
            for (int a = 0; a < 2; ++a) {
                float& v = at(velocity_, a);
                if (!(a == 0 ? horizontal : vertical)) {
                    v = 0;
                    continue;
                }
                float o = at(offset, a);
                if (movementType == MovementType::Elastic && o != 0) {
                    // Critically damped spring towards the edge, solved in
                    // closed form: x is the distance past the edge.
                    float omega = 2 / std::max(elasticity, 1e-3f);
                    // The offset points back to the edge, so the distance past it is the negative.
                    // With elasticity 0.1 omega is 20; from 20 units at rest, a frame of 0.05 s
                    // leaves about 14.7.
                    float x0 = -o;
                    float k = v + omega * x0;
                    float e = std::exp(-omega * dt);
                    float x = (x0 + k * dt) * e;
                    v = (v - omega * k * dt) * e;
                    // Both must be small: content crossing the edge at speed is near it too, but
                    // has not come to rest.
                    if (std::abs(x) < kRestDistance && std::abs(v) < kRestSpeed) {
                        x = 0;
                        v = 0;
                    }
                    at(delta, a) = x - x0;
                } else if (inertia && v != 0) {
                    // The share of speed left after one second. 0 and 1 are handled apart because
                    // log(0) is infinite and log(1) is 0, which would be divided by.
                    float rate = std::clamp(decelerationRate, 0.0f, 1.0f);
                    if (rate <= 0) {
                        v = 0;
                    } else if (rate >= 1) {
                        at(delta, a) = v * dt;
                    } else {
                        // v(t) = v0 * rate^t, and its integral over the frame.
                        float ln = std::log(rate);
                        float decay = std::exp(ln * dt);
                        // Uses the speed at the start of the frame, so it must come before v is
                        // reduced. At rate 0.135, a speed of 100 covers about 9.06 units in 0.1 s.
                        at(delta, a) = v * (decay - 1) / ln;
                        v *= decay;
                    }
                    if (std::abs(v) < kRestSpeed)
                        v = 0;
                } else {
                    v = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // Also brings back content that stands past an edge without any velocity, for
                // example after the view was resized.
                Vector2 back = calculateOffset(delta);
                delta += back;
                // The content has met an edge: its motion ends there.
                if (back.x != 0)
                    velocity_.x = 0;
                if (back.y != 0)
                    velocity_.y = 0;
            }
            moveContent(delta);
        }
    }
    if (dt > 0 && dragging_ && hasPrev_) {
        if (inertia) {
            // prevPosition_ is still last frame's here, since notifyIfMoved() replaces it only at
            // the end. At 60 frames per second t is about 0.15, so one uneven frame has little
            // effect on the speed at release.
            Vector2 measured = (contentPosition() - prevPosition_) / dt;
            // Smoothed over about a tenth of a second whatever the frame rate.
            float t = 1 - std::exp(-10 * dt);
            velocity_ = Vector2::lerpUnclamped(velocity_, measured, t);
        } else {
            velocity_ = {};
        }
    }
    notifyIfMoved();
}

void ScrollRect::notifyIfMoved() {
    Vector2 position = contentPosition();
    Bounds view = viewBounds();
    Bounds c = contentBounds();
    // The bounds are compared too, because resizing the view or the content changes the normalized
    // position even when the content stays put.
    bool moved = !hasPrev_ || position != prevPosition_ || view.min != prevView_.min ||
                 view.max != prevView_.max || c.min != prevContent_.min ||
                 c.max != prevContent_.max;
    bool first = !hasPrev_;
    // Stored before the callback runs, so a listener that moves the content causes another
    // notification next frame instead of being missed.
    prevPosition_ = position;
    prevView_ = view;
    prevContent_ = c;
    hasPrev_ = true;
    if (moved && !first)
        onValueChanged(normalizedPosition());
}

}  // namespace engine
