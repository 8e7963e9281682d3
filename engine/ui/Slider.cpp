/*
 * Turns pointer positions into a value and the value into anchors. A press or drag goes through
 * followPointer, which finds the fraction along the sliding area, then setNormalizedValue and set,
 * where the value is clamped, stored, shown and announced. updateVisuals works the other way, from
 * the stored value to the fill and handle. Both directions share axis() and reversed(), so a
 * change to one must be matched in the other or the handle will part from the pointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 4> kDirectionNames{"LeftToRight", "RightToLeft",
                                                          "BottomToTop", "TopToBottom"};

float& component(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void Slider::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("fillRect", fillRect);
    v.field("handleRect", handleRect);
    v.field("direction", direction_, kDirectionNames);
    v.field("minValue", minValue_);
    v.field("maxValue", maxValue_);
    v.field("wholeNumbers", wholeNumbers_);
    v.field("value", value_);
}

void Slider::onEnable() {
    Selectable::onEnable();
    // Settings read from content are taken as they are written; bring the
    // value into the range they describe.
    value_ = clampValue(value_);
    updateVisuals();
}

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    if (wholeNumbers_)
        v = std::round(v);
    return std::clamp(v, lo, hi);
}

void Slider::set(float v, bool notify) {
    if (std::isnan(v))
        return;
    float next = clampValue(v);
    // Compared after clamping, so dragging on past the end of the bar does not notify again.
    if (next == value_)
        return;
    // Store and show the value before notifying, so a listener that reads the slider sees the new
    // state.
    value_ = next;
    updateVisuals();
    if (notify)
        onValueChanged(value_);
}

void Slider::setMinValue(float v) {
    if (std::isnan(v))
        return;
    minValue_ = v;
    setValue(value_);
    // set() returns early when the value itself is unchanged, yet its place on the bar still
    // moves: 5 in 0..10 sits at 0.5, but at about 0.17 once the minimum is 4.
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v))
        return;
    maxValue_ = v;
    setValue(value_);
    updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    setValue(value_);
}

void Slider::setDirection(Direction direction) {
    direction_ = direction;
    updateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A range given backwards works: from 10 to 0, the
    // value 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue_ == minValue_)
        return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    if (std::isnan(n))
        return;
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

RectTransform* Slider::slideArea() const {
    // A handle takes precedence even when it has no parent; the fill is not tried then. The casts
    // are unchecked, so the parent must be a RectTransform.
    if (RectTransform* h = handleRect.get())
        return h->parent() ? static_cast<RectTransform*>(h->parent()) : nullptr;
    if (RectTransform* f = fillRect.get())
        return f->parent() ? static_cast<RectTransform*>(f->parent()) : nullptr;
    return nullptr;
}

void Slider::updateVisuals() {
    const int a = axis();
    const bool rev = reversed();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin();
        Vector2 hi = fill->anchorMax();
        auto* image = fill->gameObject().getComponent<Image>();
        if (image && image->type == Image::Type::Filled &&
            (image->fillMethod == FillMethod::Horizontal ||
             image->fillMethod == FillMethod::Vertical)) {
            // The image does the cutting, so its anchors span the whole parent; moving them to the
            // value as well would shorten the bar twice.
            image->fillMethod = a == 0 ? FillMethod::Horizontal : FillMethod::Vertical;
            image->fillOrigin = rev ? 1 : 0;
            image->fillAmount = n;
            component(lo, a) = 0;
            component(hi, a) = 1;
        } else {
            // Only the slider's own axis is written, and the other keeps its anchors. At n = 0.25
            // the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
            component(lo, a) = rev ? 1 - n : 0;
            component(hi, a) = rev ? 1 : n;
        }
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin();
        Vector2 hi = handle->anchorMax();
        component(lo, a) = component(hi, a) = rev ? 1 - n : n;
        handle->setAnchors(lo, hi);
    }
}

void Slider::onPointerDown(PointerEventData& event) {
    Selectable::onPointerDown(event);
    if (!isActiveAndEnabled() || !isInteractable())
        return;
    // Cleared on each usable press, since onDrag keeps applying the offset and one left from an
    // earlier grab would shift the value.
    grabOffset_ = {};
    RectTransform* area = slideArea();
    RectTransform* handle = handleRect.get();
    Vector2 world = Input::screenToWorld(event.position);
    if (area && handle && handle->gameObject().activeInHierarchy() &&
        handle->containsWorldPoint(world)) {
        Vector2 centre = handle->localToWorldMatrix().apply(handle->rect().center());
        Affine2 toArea = area->worldToLocalMatrix();
        // Both points go through the same matrix, so its translation cancels out. Touched at 12
        // with its centre at 10, the handle keeps an offset of 2, and a pointer at 30 then places
        // the centre at 28.
        grabOffset_ = toArea.apply(world) - toArea.apply(centre);
        return;  // grabbed where it is: no jump
    }
    followPointer(event.position);
}

void Slider::onInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& event) {
    if (!isActiveAndEnabled() || !isInteractable())
        return;
    followPointer(event.position);
}

void Slider::followPointer(Vector2 screenPoint) {
    RectTransform* area = slideArea();
    if (!area)
        return;
    Rect r = area->rect();
    const int a = axis();
    float size = a == 0 ? r.width : r.height;
    if (size <= 0)
        return;
    Vector2 local =
        area->worldToLocalMatrix().apply(Input::screenToWorld(screenPoint)) - grabOffset_;
    // Measured from the rect's own start, which need not be 0: with x = -100 and width 200, a
    // local x of 50 gives 150 / 200 = 0.75, or 0.25 when reversed. Points beyond the ends are
    // clamped by setNormalizedValue.
    float n = ((a == 0 ? local.x - r.x : local.y - r.y)) / size;
    setNormalizedValue(reversed() ? 1 - n : n);
}

}  // namespace engine
