/*
 * Turns the touches of each frame into scale and position changes of one picture. Scale measures
 * the spread against the baseline kept in _touchScale and _touchLength, and CheckMovingForMobile
 * then corrects the position. _priorInputCount is written last in a frame, so that Scale can still
 * tell a new pinch from a running one.
 */
#include "game/finditems/PinchProcedure.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace glintora {

using engine::Input;
using engine::Vector2;

namespace {

// Below this spread (screen pixels) two fingers count as one point.
constexpr float kMinSpread = 1.0f;

// The fingers on the screen this frame: a finger lifted this frame is still
// listed (phase Ended) but no longer touches, so its frame already counts
// one finger fewer.
int touching(Vector2* first, Vector2* second) {
    int n = 0;
    for (const engine::Touch& t : Input::touches()) {
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
            continue;
        // Further fingers raise the count only; with fewer than two, the unused outputs stay
        // untouched.
        if (n == 0)
            *first = t.position;
        else if (n == 1)
            *second = t.position;
        ++n;
    }
    return n;
}

// Parent space does not change as the picture scales or moves, so points from two frames can be
// compared in it.
Vector2 inParentOf(const engine::RectTransform& t, Vector2 screen) {
    const Vector2 world = Input::screenToWorld(screen);
    const engine::GameObject* parent = t.gameObject().parent();
    return parent ? parent->transform().worldToLocalMatrix().apply(world) : world;
}

}  // namespace

Vector2 PinchProcedure::ScreenToAnchorPosition(Vector2 pos, const engine::RectTransform& rT) {
    return rT.worldToLocalMatrix().apply(Input::screenToWorld(pos));
}

bool PinchProcedure::Scale(Vector2 p0, Vector2 p1, float& s) {
    engine::RectTransform& t = *_t;
    const float spread = Vector2::distance(p0, p1);
    if (_priorInputCount != 2 || _touchLength < kMinSpread) {
        _touchScale = {t.localScale().x, t.localScale().y};
        _touchPos = t.anchoredPosition();
        _touchLength = spread;
        if (spread < kMinSpread)
            return false;
    }
    // From scale 2 at spread 100, a spread of 150 gives 3, and 400 gives 8, cut to 6 by the
    // default MaxScale. _touchLength is at least kMinSpread here, so it is never zero.
    s = std::clamp(spread * _touchScale.x / _touchLength, MinScale, MaxScale);
    t.setLocalScale({s, s, 1});
    return true;
}

bool PinchProcedure::CheckMovingForMobile(engine::ScrollRect* viewport) {
    Vector2 p0, p1;
    const int count = touching(&p0, &p1);
    if (viewport)
        viewport->setEnabled(count < 2);
    const bool two = count == 2;
    if (two && _t) {
        engine::RectTransform& t = *_t;
        _start1 = ScreenToAnchorPosition(p0, t);
        _start2 = ScreenToAnchorPosition(p1, t);
        const bool continuing = _priorInputCount == 2;
        const Vector2 m0 = (_start1 + _start2) * 0.5f;
        float s = 1;
        if (Scale(p0, p1, s)) {
            // The same screen midpoint, measured after scaling. Going from scale 1 to 2, local 100
            // becomes 50, and (50 - 100) * 2 shifts the picture by -100 to hold the point still.
            const Vector2 m1 = ScreenToAnchorPosition((p0 + p1) * 0.5f, t);
            t.setAnchoredPosition(t.anchoredPosition() + (m1 - m0) * s);
        }
        const Vector2 c3 = inParentOf(t, p0), c4 = inParentOf(t, p1);
        // Skipped in a pinch's first frame, when pp3 and pp4 are not from this pinch.
        if (continuing)
            t.setAnchoredPosition(t.anchoredPosition() + (c3 + c4) * 0.5f - (pp3 + pp4) * 0.5f);
        pp3 = c3;
        pp4 = c4;
    }
    _priorInputCount = count;
    return two;
}

void PinchProcedure::CheckScaleOnly() {
    Vector2 p0, p1;
    const int count = touching(&p0, &p1);
    if (count == 2 && _t) {
        _start1 = ScreenToAnchorPosition(p0, *_t);
        _start2 = ScreenToAnchorPosition(p1, *_t);
        float s = 1;
        Scale(p0, p1, s);
    }
    _priorInputCount = count;
}

}  // namespace glintora
