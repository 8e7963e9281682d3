/*
 * Drives a slider with simulated pointer input and with calls from code, then checks its value,
 * change events, handle and fill. A test builds prefab JSON for a direction plus extra settings,
 * loads it and finds the slider by its path under the canvas. Pointer positions come from
 * functions that turn a fraction of the slide area into a target pixel. Change events are appended
 * as text to a log that the tests share with the recorder, so it is cleared before a phase that
 * counts afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WidgetFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace {

using namespace engine;

// A 1000-unit bar at the centre of the 1080 x 1920 canvas (so one unit is
// one target pixel), across for the horizontal directions and upright for
// the vertical ones. The handle slides in an area inset by 30 units at
// both ends, which is what pointer positions are read against.
std::string sliderPrefab(const std::string& direction, const std::string& settings,
                         const std::string& fillImage = R"({"type": "Image"})") {
    bool across = direction == "LeftToRight" || direction == "RightToLeft";
    std::string size = across ? "[1000, 60]" : "[60, 1000]";
    // The slide area's anchors span the bar, so this size is added to the bar's own: -60 leaves
    // 940 of the 1000 units.
    std::string inset = across ? "[-60, 0]" : "[0, -60]";
    // The handle spans the bar's thickness; the slider moves its anchors
    // along the bar.
    std::string handle = across ? R"("anchorMin": [0, 0], "anchorMax": [0, 1], "size": [60, 0])"
                                : R"("anchorMin": [0, 0], "anchorMax": [1, 0], "size": [0, 60])";
    // The extra settings are spliced in right after handleRect, so a non-empty string has to begin
    // with a comma.
    return R"({"name": "Slider", "rect": {"size": )" + size + R"(},
      "components": [{"type": "Slider", "direction": ")" +
           direction + R"(", "fillRect": "Fill Area/Fill",
                      "handleRect": "Handle Slide Area/Handle")" +
           settings + R"(}],
      "children": [
        {"name": "Background", "rect": {"stretch": true}, "components": [{"type": "Image"}]},
        {"name": "Fill Area", "rect": {"stretch": true},
         "children": [{"name": "Fill", "rect": {"stretch": true}, "components": [)" +
           fillImage + R"(]}]},
        {"name": "Handle Slide Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": )" +
           inset + R"(},
         "children": [{"name": "Handle", "rect": {)" +
           handle + R"(},
                       "components": [{"type": "Image"}]}]}]})";
}

struct Axis {
    const char* direction;
    // Target pixel at fraction f of the slide area, from the direction's start.
    Vector2 (*at)(float f);
};

// The bar covers pixels 40 to 1040 across or 460 to 1460 upright, so the inset area runs from 70
// to 1010 or from 490 to 1430. Target y grows downwards, which is why BottomToTop starts at 1430.
// Other tests use index 0 as LeftToRight, so that entry must stay first.
const Axis kAxes[] = {
    {"LeftToRight",
     [](float f) {
         return Vector2{70 + 940 * f, 960};
     }},
    {"RightToLeft",
     [](float f) {
         return Vector2{1010 - 940 * f, 960};
     }},
    {"BottomToTop",
     [](float f) {
         return Vector2{540, 1430 - 940 * f};
     }},
    {"TopToBottom",
     [](float f) {
         return Vector2{540, 490 + 940 * f};
     }},
};

class Sliders : public widgettest::WidgetFixture {
protected:
    Slider& slider() { return *h.find("Canvas/Slider")->getComponent<Slider>(); }
    Vector2 handleAt() {
        return h.targetPointOf(*h.find("Canvas/Slider/Handle Slide Area/Handle"));
    }
    // The fill's extent in target pixels along the bar: [from, to].
    std::pair<float, float> fillSpan(bool across) {
        Vector3 c[4];
        // World coordinates start at the canvas centre with y up, hence the 540 and 960. A
        // LeftToRight fill at 0.8 goes from world -500 to 300, which gives 40 to 840. On an
        // upright bar the first number is the bottom edge, so it is the larger one.
        h.find("Canvas/Slider/Fill Area/Fill")->transform().getWorldCorners(c);
        if (across)
            return {c[0].x + 540, c[2].x + 540};
        return {960 - c[0].y, 960 - c[2].y};
    }
    void press(Vector2 p) {
        h.pointerDown(p);
        h.step();
    }
    void move(Vector2 p) {
        h.pointerMove(p);
        h.step();
    }
    void release(Vector2 p) {
        h.pointerUp(p);
        h.step();
    }
};

TEST_F(Sliders, PressJumpsAndDragFollowsInEachDirection) {
    for (const Axis& axis : kAxes) {
        SCOPED_TRACE(axis.direction);
        bool across = axis.direction[0] == 'L' || axis.direction[0] == 'R';
        GameObject& root =
            load(sliderPrefab(axis.direction, R"(, "minValue": 10, "maxValue": 20)"));
        log.clear();
        slider().onValueChanged.add(recorder<float>("v"));
        EXPECT_EQ(slider().value(), 10);

        press(axis.at(0.25f));
        EXPECT_NEAR(slider().value(), 12.5f, 1e-3);
        move(axis.at(0.5f));
        move(axis.at(0.8f));
        release(axis.at(0.8f));
        EXPECT_NEAR(slider().value(), 18, 1e-3);
        // The press and both moves change the value; the release repeats the last position and
        // adds no event.
        EXPECT_EQ(log.size(), 3u) << "one event per change";

        // The handle sits under the pointer and the fill runs from the start
        // of the bar to it.
        h.step();
        Vector2 hp = handleAt();
        Vector2 want = axis.at(0.8f);
        EXPECT_NEAR(hp.x, want.x, 0.5);
        EXPECT_NEAR(hp.y, want.y, 0.5);
        auto [from, to] = fillSpan(across);
        float start = across ? axis.at(0).x : axis.at(0).y;
        // Goes back over the 30 unit inset from the slide area's start to the bar's edge: 70
        // becomes 40, and 1010 becomes 1040.
        float barStart = start + (start < (across ? 540.f : 960.f) ? -30.f : 30.f);
        float filled = std::abs(to - from);
        EXPECT_NEAR(std::min(std::abs(from - barStart), std::abs(to - barStart)), 0, 0.5)
            << "the fill starts where the bar starts";
        // The fill is measured on the full bar, not on the slide area. For LeftToRight, 0.8 ends
        // the fill at 840 while the handle's centre is at 822.
        EXPECT_NEAR(filled, 0.8f * 1000, 0.5);

        // Past the ends the value stays in the range.
        press(axis.at(0.1f));
        move(axis.at(-0.3f));
        EXPECT_EQ(slider().value(), 10);
        move(axis.at(1.4f));
        release(axis.at(1.4f));
        EXPECT_EQ(slider().value(), 20);
        // The next pass loads a slider at the same path, so this one has to be gone before the
        // lookups run again.
        GameObject::destroy(&root);
        h.step();
    }
}

TEST_F(Sliders, WholeNumbersStepAndNotifyOnlyOnChanges) {
    load(sliderPrefab("LeftToRight", R"(, "maxValue": 4, "wholeNumbers": true)"));
    slider().onValueChanged.add(recorder<float>("v"));
    press(kAxes[0].at(0.3f));
    EXPECT_EQ(slider().value(), 1);
    // On a range of 0 to 4, rounding turns over at fractions 0.375 and 0.625, so this run of small
    // moves adds just two events.
    for (float f = 0.32f; f <= 0.8f; f += 0.02f)
        move(kAxes[0].at(f));
    release(kAxes[0].at(0.8f));
    EXPECT_EQ(slider().value(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"v:1.000000", "v:2.000000", "v:3.000000"}));
    // A value from code is rounded too.
    slider().setValue(2.6f);
    EXPECT_EQ(slider().value(), 3);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Sliders, GrabbingTheHandleDoesNotJump) {
    load(sliderPrefab("LeftToRight", R"(, "value": 0.5)"));
    slider().onValueChanged.add(recorder<float>("v"));
    Vector2 handle = handleAt();
    EXPECT_NEAR(handle.x, 540, 0.5);
    // 20 pixels off centre is still inside the 60 wide handle, so the drag keeps that offset.
    // Moving 94 of the 940 pixels then adds 0.1.
    press(handle + Vector2{20, 0});
    EXPECT_EQ(slider().value(), 0.5f) << "pressing off the handle's centre keeps the value";
    EXPECT_TRUE(log.empty());
    move(handle + Vector2{20 + 94, 0});
    release(handle + Vector2{20 + 94, 0});
    EXPECT_NEAR(slider().value(), 0.6f, 1e-4) << "the handle moves with the pointer";
}

TEST_F(Sliders, FollowsMovesSmallerThanTheDragThreshold) {
    load(sliderPrefab("LeftToRight", ""));
    press(kAxes[0].at(0.5f));
    // 4.7 of 940 pixels is 0.005 of the range, which must show up at once.
    move(kAxes[0].at(0.5f) + Vector2{4.7f, 0});
    EXPECT_NEAR(slider().value(), 0.505f, 1e-4);
    release(kAxes[0].at(0.5f) + Vector2{4.7f, 0});
}

TEST_F(Sliders, IgnoresPointersWhileNotInteractable) {
    load(sliderPrefab("LeftToRight", R"(, "interactable": false)"));
    press(kAxes[0].at(0.5f));
    move(kAxes[0].at(0.9f));
    release(kAxes[0].at(0.9f));
    EXPECT_EQ(slider().value(), 0);
}

TEST_F(Sliders, ValuesFromCodeAreClampedAndNotifiedOnChange) {
    load(sliderPrefab("LeftToRight", R"(, "minValue": 0, "maxValue": 10, "value": 25)"));
    EXPECT_EQ(slider().value(), 10) << "content values are clamped too";
    slider().onValueChanged.add(recorder<float>("v"));
    struct Case {
        float in;
        float out;
    };
    // The cases run in order on one slider, so the NaN case expects the 3.5 left by the case
    // before it. The repeated 3.5 and the NaN change nothing, which leaves three events for five
    // calls.
    for (Case c : {Case{-5, 0}, Case{15, 10}, Case{3.5f, 3.5f}, Case{3.5f, 3.5f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 3.5f}}) {
        slider().setValue(c.in);
        EXPECT_EQ(slider().value(), c.out) << c.in;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"v:0.000000", "v:10.000000", "v:3.500000"}));

    log.clear();
    slider().setMaxValue(2);
    EXPECT_EQ(slider().value(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"v:2.000000"}));
    slider().setValueWithoutNotify(1);
    EXPECT_EQ(slider().value(), 1);
    EXPECT_EQ(slider().normalizedValue(), 0.5f);
    // The range is now 2 to 2, so the value moves from 1 to 2 and sends the second event since the
    // log was cleared. The normalized value is defined as 0 here, where a plain division would be
    // 0 by 0.
    slider().setMinValue(2);
    EXPECT_EQ(slider().normalizedValue(), 0) << "an empty range";
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Sliders, FilledFillImageShowsTheValueByItsAmount) {
    load(sliderPrefab("RightToLeft", R"(, "value": 0.25)",
                      R"({"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal"})"));
    h.step();
    auto* fill = h.find("Canvas/Slider/Fill Area/Fill")->getComponent<Image>();
    EXPECT_EQ(fill->fillAmount, 0.25f);
    EXPECT_EQ(fill->fillOrigin, 1) << "filled from the right";
    auto [from, to] = fillSpan(true);
    EXPECT_NEAR(to - from, 1000, 0.5) << "the rect spans the whole bar";
    // No frame is stepped after this call: the fill amount has to follow the value immediately.
    slider().setValue(0.75f);
    EXPECT_EQ(fill->fillAmount, 0.75f);
}

}  // namespace
