#pragma once

// A value between minValue and maxValue picked along a bar. Pressing the bar
// jumps the value to the point under the pointer (pressing the handle grabs
// it where it was touched, so it does not jump) and dragging follows the
// pointer; the value is always clamped to the range and, with wholeNumbers,
// rounded to an integer. onValueChanged receives each new value once, on a
// real change only; setValueWithoutNotify changes it silently.
//
// The fill and the handle follow the value through their anchors along the
// slider's direction: the fill spans from the start of its parent to the
// value (a fill image of the Filled type shows it by its fill amount instead,
// stretched over the whole parent), the handle's anchors sit at the value.
// Pointer positions are read against the handle's parent (the fill's parent
// when there is no handle), so that parent is the sliding area.

#include "engine/core/MulticastDelegate.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable,
                     public IInitializePotentialDragHandler,
                     public IDragHandler {
    ENGINE_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    MulticastDelegate<void(float)> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    Direction direction() const { return direction_; }
    // Changing the range or the rounding re-clamps the value (and notifies
    // when that changes it).
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool whole);
    void setDirection(Direction direction);

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    // The value as a fraction of the range, 0 at minValue (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(PointerEventData& event) override;
    // Dragging follows from the first move, with no threshold to cross.
    void onInitializePotentialDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

    void visitFields(FieldVisitor& v) override;

protected:
    void onEnable() override;
    // Keeps the fill and handle in place even when they are reassigned.
    void lateUpdate() override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void followPointer(Vector2 screenPoint);
    RectTransform* slideArea() const;
    int axis() const;
    bool reversed() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0;
    Vector2 grabOffset_;  // pointer to handle centre, in the slide area's units
};

}  // namespace engine
