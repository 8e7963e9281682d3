// The two-finger pinch, from touches through the real input path: scale
// limits, the zero starting spread, panning with the fingers and the
// viewport's scroll switched off while two fingers are down.

#include <cmath>

#include "FindItemsFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/finditems/PinchProcedure.h"
#include "game/finditems/PinchZoom.h"

namespace {

using engine::Vector2;

class Pinch : public finditemstest::FindItemsTest {
protected:
    // Both fingers down (ids 1 and 2) this frame.
    void down(Vector2 a, Vector2 b) {
        h.pointerDown(a, 1);
        h.pointerDown(b, 2);
        h.step();
    }
    void move(Vector2 a, Vector2 b) {
        h.pointerMove(a, 1);
        h.pointerMove(b, 2);
        h.step();
    }
    void up(Vector2 a, Vector2 b) {
        h.pointerUp(a, 1);
        h.pointerUp(b, 2);
        h.step();
    }
};

// The picture engine's form: a component that runs the procedure with the
// viewport, as the level engines do each frame.
class PanningPinch : public engine::Component {
    ENGINE_COMPONENT(PanningPinch)
public:
    glintora::PinchProcedure pinch;
    engine::ScrollRect* viewport = nullptr;
    bool isScaleChange = false;

protected:
    void update() override { isScaleChange = pinch.CheckMovingForMobile(viewport); }
};

TEST_F(Pinch, ZoomScalesWithTheSpreadBetweenItsLimits) {
    engine::GameObject* bg = at("Content/mask/BG");
    at("Content/mask")->getComponent<engine::ScrollRect>()->setEnabled(false);  // no panning here
    glintora::PinchZoom& zoom = bg->addComponent<glintora::PinchZoom>();
    h.step();
    engine::RectTransform& t = bg->transform();
    const Vector2 c{540, 860};
    struct Step {
        float spread;  // half the distance between the fingers
        float scale;
    };
    // Starting 100 px apart at scale 1: twice the spread is scale 2, far
    // apart stops at 6, pinched in stops at 1.
    down(c - Vector2{50, 0}, c + Vector2{50, 0});
    const Step steps[] = {{100, 2}, {200, 4}, {400, 6}, {50, 1}, {10, 1}, {75, 1.5f}};
    for (const Step& s : steps) {
        move(c - Vector2{s.spread, 0}, c + Vector2{s.spread, 0});
        EXPECT_NEAR(t.localScale().x, s.scale, 1e-3f) << "spread " << s.spread;
        EXPECT_EQ(t.localScale().x, t.localScale().y);
    }
    const Vector2 at0 = t.anchoredPosition();
    EXPECT_EQ(at0, (Vector2{0, 0})) << "scale only: about the pivot, never moved";
    up(c - Vector2{75, 0}, c + Vector2{75, 0});

    // A new pinch starts from the scale the last one left.
    down(c - Vector2{100, 0}, c + Vector2{100, 0});
    move(c - Vector2{200, 0}, c + Vector2{200, 0});
    EXPECT_NEAR(t.localScale().x, 3.0f, 1e-3f);
    up(c - Vector2{200, 0}, c + Vector2{200, 0});
    EXPECT_EQ(zoom.pinch()._priorInputCount, 0) << "lifted fingers count no more in their frame";
}

TEST_F(Pinch, TwoFingersBeginningAtOnePointMeasureFromWhenTheyPart) {
    engine::GameObject* bg = at("Content/mask/BG");
    bg->addComponent<glintora::PinchZoom>();
    h.step();
    engine::RectTransform& t = bg->transform();
    const Vector2 c{540, 860};
    down(c, c);
    move(c, c);
    EXPECT_EQ(t.localScale().x, 1.0f) << "no spread, no scale (and no division by zero)";
    move(c - Vector2{20, 0}, c + Vector2{20, 0});
    EXPECT_TRUE(std::isfinite(t.localScale().x));
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-3f) << "the first spread is the reference";
    move(c - Vector2{60, 0}, c + Vector2{60, 0});
    EXPECT_NEAR(t.localScale().x, 3.0f, 1e-3f);
}

TEST_F(Pinch, PanningFormKeepsThePointUnderTheFingersAndMovesWithThem) {
    engine::GameObject* mask = at("Content/mask");
    engine::GameObject* bg = at("Content/mask/BG");
    PanningPinch& p = at("Content")->addComponent<PanningPinch>();
    p.pinch._t = &bg->transform();
    p.viewport = mask->getComponent<engine::ScrollRect>();
    h.step();
    engine::RectTransform& t = bg->transform();
    ASSERT_TRUE(p.viewport->enabled());

    // The picture point under the fingers' midpoint before the pinch.
    const Vector2 mid{700, 700};  // target pixels, off the picture's centre
    auto pictureUnder = [&](Vector2 target) {
        return glintora::PinchProcedure::ScreenToAnchorPosition(
            engine::Input::targetToScreen(target), t);
    };
    const Vector2 grabbed = pictureUnder(mid);
    down(mid - Vector2{60, 0}, mid + Vector2{60, 0});
    EXPECT_TRUE(p.isScaleChange);
    EXPECT_FALSE(p.viewport->enabled()) << "one-finger scroll is off while two fingers are down";
    const Vector2 firstFrame = t.anchoredPosition();
    EXPECT_EQ(firstFrame, (Vector2{0, 0})) << "no pan in a pinch's first frame";

    move(mid - Vector2{120, 0}, mid + Vector2{120, 0});
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-3f);
    const Vector2 held = pictureUnder(mid);
    EXPECT_NEAR(held.x, grabbed.x, 0.5f) << "the point under the midpoint stays there";
    EXPECT_NEAR(held.y, grabbed.y, 0.5f);

    // Both fingers move in parallel: the picture moves by as much.
    const Vector2 before = t.anchoredPosition();
    move(mid + Vector2{-120 + 80, -50}, mid + Vector2{120 + 80, -50});
    const Vector2 moved = t.anchoredPosition() - before;
    EXPECT_NEAR(moved.x, 80, 0.5f);
    EXPECT_NEAR(moved.y, 50, 0.5f) << "50 target pixels up the screen is +50 in world space";
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-3f);

    // Lifting one finger turns the scroll back on in that frame.
    h.pointerUp(mid + Vector2{200, -50}, 2);
    h.step();
    EXPECT_FALSE(p.isScaleChange);
    EXPECT_TRUE(p.viewport->enabled());
}

}  // namespace
