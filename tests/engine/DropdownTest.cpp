/*
 * Drives a drop-down through taps, the back key and code, and checks its list, caption, events and
 * place on the screen. The fixture loads a prefab under the canvas and logs value changes as "v:"
 * entries. Opening adds a list under the drop-down and a blocker under the canvas; closing takes
 * both away, and the tests step the harness before looking for that. Prefab positions have y
 * growing upwards from the canvas centre, whereas target points have y growing downwards from the
 * top, so target y is 960 minus canvas y.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using namespace engine;

// A 500 x 100 drop-down centred at `y` on the 1080 x 1920 canvas (one unit
// is one target pixel). Its template hangs 10 units below it: 10 units of
// padding, one 100-unit item, 10 units of padding.
std::string dropdownPrefab(int y, const std::string& extra = "") {
    // There are fewer option images than options and the first one is empty, so Green alone has an
    // icon. `extra` lands inside the Dropdown component after its last field, so a non-empty value
    // has to begin with a comma.
    return R"({"name": "Dropdown", "rect": {"position": [0, )" + std::to_string(y) +
           R"(], "size": [500, 100]},
      "components": [{"type": "Image"},
        {"type": "Dropdown", "template": "Template", "captionText": "Label",
         "captionImage": "Icon", "itemText": "Template/Item/Item Label",
         "itemImage": "Template/Item/Item Icon", "options": ["Red", "Green", "Blue"],
         "optionImages": [{}, {"shape": "Circle", "color": "#00FF00"}])" +
           extra + R"(}],
      "children": [
        {"name": "Label", "rect": {"stretch": true},
         "components": [{"type": "Text", "raycastTarget": false}]},
        {"name": "Icon", "rect": {"position": [200, 0], "size": [60, 60]},
         "components": [{"type": "Image", "raycastTarget": false}]},
        {"name": "Template", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                                      "position": [0, -10], "size": [0, 120]},
         "components": [{"type": "Image"}],
         "children": [
           {"name": "Item", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                     "position": [0, -10], "size": [-20, 100]},
            "components": [{"type": "Image"}, {"type": "Toggle", "graphic": "Template/Item/Check"}],
            "children": [
              {"name": "Check", "rect": {"position": [-200, 0], "size": [40, 40]},
               "components": [{"type": "Image", "raycastTarget": false}]},
              {"name": "Item Label", "rect": {"stretch": true},
               "components": [{"type": "Text", "raycastTarget": false}]},
              {"name": "Item Icon", "rect": {"position": [200, 0], "size": [60, 60]},
               "components": [{"type": "Image", "raycastTarget": false}]}]}]}]})";
}

// This object exists only while the list is open, so looking it up tells open from closed.
constexpr const char* kList = "Canvas/Dropdown/Dropdown List";

class Dropdowns : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        load(dropdownPrefab(300));
        dropdown().onValueChanged.add(recorder<int>("v"));
    }
    // Looks the component up on every use because some tests destroy the drop-down and load
    // another; a stored reference would dangle. The object must exist, as the result of find is
    // dereferenced at once.
    Dropdown& dropdown() { return *h.find("Canvas/Dropdown")->getComponent<Dropdown>(); }
    std::string caption() { return h.find("Canvas/Dropdown/Label")->getComponent<Text>()->text; }
    bool captionIconShown() {
        return h.find("Canvas/Dropdown/Icon")->getComponent<Image>()->enabled();
    }
    GameObject* item(int i) { return h.find(std::string(kList) + "/Item " + std::to_string(i)); }
    // Needs the drop-down itself to be alive, and asks for three things at once: its own state, no
    // list and no blocker.
    bool closed() {
        return !dropdown().isExpanded() && !h.find(kList) && !h.find("Canvas/Blocker");
    }
    // A failing assertion in here ends this helper, not the test that called it.
    void open() {
        ASSERT_TRUE(h.tap("Canvas/Dropdown"));
        ASSERT_TRUE(dropdown().isExpanded());
        ASSERT_NE(h.find(kList), nullptr);
    }
};

TEST_F(Dropdowns, ShowsTheChosenOptionWithTheTemplateHidden) {
    EXPECT_EQ(caption(), "Red");
    EXPECT_FALSE(captionIconShown()) << "the first option has no image";
    EXPECT_FALSE(h.find("Canvas/Dropdown/Template")->activeSelf());
}

TEST_F(Dropdowns, TapOpensAListOfTheOptionsThatPicksAndCloses) {
    open();
    ASSERT_NE(item(2), nullptr);
    // With the check before it, this pins the list to exactly three items.
    EXPECT_EQ(item(3), nullptr);
    EXPECT_EQ(h.find(std::string(kList) + "/Item"), nullptr) << "the template's own item is gone";
    const char* texts[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(item(i)->find("Item Label")->getComponent<Text>()->text, texts[i]);
        EXPECT_EQ(item(i)->find("Item Icon")->getComponent<Image>()->enabled(), i == 1);
        EXPECT_EQ(item(i)->getComponent<Toggle>()->isOn(), i == 0) << "the chosen one is marked";
        // Stacked under the drop-down: its bottom edge is at target y 710,
        // the list starts 10 below, the first item 10 further down.
        Vector2 centre = h.targetPointOf(*item(i));
        // Bottom edge 710, plus the gap of 10, the padding of 10 and half an item gives 780 for
        // the first centre; the others follow 100 apart.
        EXPECT_NEAR(centre.y, 780 + 100 * i, 0.5);
        EXPECT_NEAR(centre.x, 540, 0.5);
    }
    // Three items of 100 and two paddings of 10 replace the template's height of 120.
    EXPECT_EQ(h.find(kList)->getComponent<Image>()->transform().rect().height, 320)
        << "grown to fit";
    EXPECT_EQ(h.find(kList)->getComponent<Image>()->enabled(), true);

    ASSERT_TRUE(h.tap(std::string(kList) + "/Item 2"));
    EXPECT_EQ(dropdown().value(), 2);
    EXPECT_EQ(caption(), "Blue");
    EXPECT_EQ(log, (std::vector<std::string>{"v:2"}));
    h.step();
    EXPECT_TRUE(closed());

    // Opened again, the list marks the new choice; picking it again closes
    // without an event.
    open();
    EXPECT_TRUE(item(2)->getComponent<Toggle>()->isOn());
    EXPECT_FALSE(item(0)->getComponent<Toggle>()->isOn());
    h.tap(std::string(kList) + "/Item 2");
    h.step();
    EXPECT_TRUE(closed());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Dropdowns, TapOutsideOrTheBackKeyClosesWithoutAChange) {
    // A button on a pop-up canvas, both beside the list and under it.
    GameObject& pop = h.scene().createObject("PopCanvas");
    // Order 10 puts this canvas above the drop-down's own, so the list has to rise above it to be
    // hit.
    pop.addComponent<Canvas>().sortingOrder = 10;
    pop.addComponent<CanvasScaler>();
    int clicks = 0;
    // The list covers target y 720 to 1040. "beside" is at 960 + 600 = 1560, clear of it, and
    // "under" is at 960 - 80 = 880, right behind the middle item.
    for (auto [name, y] : {std::pair{"beside", -600.f}, std::pair{"under", 80.f}}) {
        GameObject& b = pop.addChild(name);
        b.transform().setAnchoredPosition({0, y});
        b.transform().setSizeDelta({300, 60});
        b.addComponent<Image>();
        b.addComponent<Button>().onClick.add([&] { ++clicks; });
    }
    h.step();

    open();
    EXPECT_EQ(h.hitAt({540, 880}), item(1)) << "the list lies above every canvas";
    h.tap("PopCanvas/beside");
    EXPECT_EQ(clicks, 0) << "the tap outside only closes the list";
    h.step();
    EXPECT_TRUE(closed());

    open();
    h.pressBack();
    h.step(2);
    EXPECT_TRUE(closed());

    EXPECT_EQ(dropdown().value(), 0);
    EXPECT_TRUE(log.empty());
    // The same spot hit item 1 while the list was open.
    h.tap("PopCanvas/under");
    EXPECT_EQ(clicks, 1) << "closed, the list no longer covers anything";
}

TEST_F(Dropdowns, ValueFromCodeIsClampedAndRefreshesTheCaption) {
    struct Case {
        int in;
        int out;
        const char* caption;
        bool icon;
    };
    // Four calls give three events: setting 1 a second time changes nothing and stays silent. 99
    // is cut to the last index, 2, and -4 to 0, and the events carry the clamped values.
    for (Case c : {Case{1, 1, "Green", true}, Case{1, 1, "Green", true}, Case{99, 2, "Blue", false},
                   Case{-4, 0, "Red", false}}) {
        SCOPED_TRACE(c.in);
        dropdown().setValue(c.in);
        EXPECT_EQ(dropdown().value(), c.out);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_EQ(captionIconShown(), c.icon);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"v:1", "v:2", "v:0"}));

    log.clear();
    dropdown().setValueWithoutNotify(2);
    EXPECT_EQ(caption(), "Blue");
    // Editing an option in place does not tell the drop-down, so refreshShownValue follows to
    // bring the caption up to date.
    dropdown().options()[2].text = "Navy";
    dropdown().refreshShownValue();
    EXPECT_EQ(caption(), "Navy");
    // Clearing also resets the value from 2 to 0, and adding options afterwards refreshes the
    // caption by itself. None of this raises an event.
    dropdown().clearOptions();
    EXPECT_EQ(dropdown().value(), 0);
    EXPECT_EQ(caption(), "");
    dropdown().addOptions(std::vector<std::string>{"One", "Two"});
    EXPECT_EQ(caption(), "One");
    EXPECT_TRUE(log.empty());
}

TEST_F(Dropdowns, OpensAboveWhenTheListWouldLeaveTheScreen) {
    // The old drop-down must be gone before the load, since the helpers find the new one by the
    // same path.
    GameObject::destroy(h.find("Canvas/Dropdown"));
    h.step();
    // The list needs 320 units. Opened downwards from 1870 it would end at 2190, below the 1920 of
    // the canvas.
    load(dropdownPrefab(-850));
    open();
    // The drop-down spans target y 1760..1860; mirrored, the list's bottom
    // sits 10 above its top and the last item is nearest to it.
    Vector3 c[4];
    // Corner 0 is the bottom left and corner 1 the top left, in world units with y upwards from
    // the centre.
    h.find(kList)->transform().getWorldCorners(c);
    EXPECT_NEAR(960 - c[0].y, 1750, 0.5);
    EXPECT_NEAR(h.targetPointOf(*item(2)).y, 1750 - 10 - 50, 0.5);
    // Mirroring keeps the items in order: item 0 is now the farthest from the drop-down, at 1430 +
    // 10 + 50 = 1490, and must still be reachable.
    EXPECT_EQ(h.hitAt(h.targetPointOf(*item(0))), item(0));
}

TEST_F(Dropdowns, ALongListThatFitsOnNeitherSideStaysOnTheCanvas) {
    std::vector<std::string> more;
    for (int i = 0; i < 11; ++i)
        more.push_back("Extra " + std::to_string(i));
    GameObject::destroy(h.find("Canvas/Dropdown"));
    h.step();
    load(dropdownPrefab(0));
    // 3 + 11 options make 14 items and 14 x 100 + 20 = 1420 units. The drop-down spans 910 to
    // 1010, which leaves just 900 units between the gap and the edge on either side.
    dropdown().addOptions(more);
    open();
    // 14 items: 1420 units, from the canvas's bottom edge up.
    Vector3 c[4];
    h.find(kList)->transform().getWorldCorners(c);
    EXPECT_NEAR(960 - c[0].y, 1920, 0.5);
    EXPECT_NEAR(960 - c[1].y, 1920 - 1420, 0.5);
    // The first and last items lie nearest the ends of the list, so hitting both shows that
    // neither end is cut off or covered.
    for (int i : {0, 13})
        EXPECT_EQ(h.hitAt(h.targetPointOf(*item(i))), item(i)) << i;
}

TEST_F(Dropdowns, ClosesWhenDisabledOrDestroyedAndStaysShutWhileNotInteractable) {
    open();
    h.find("Canvas/Dropdown")->setActive(false);
    h.step();
    EXPECT_TRUE(closed());
    // Enabling it again does not bring the list back; the closed() check below would catch that as
    // well as a tap that got through.
    h.find("Canvas/Dropdown")->setActive(true);
    dropdown().setInteractable(false);
    h.tap("Canvas/Dropdown");
    EXPECT_TRUE(closed());

    // Destroyed while open, it takes the blocker with it.
    dropdown().setInteractable(true);
    open();
    GameObject::destroy(h.find("Canvas/Dropdown"));
    h.step();
    // Looks for the blocker directly because closed() would dereference the drop-down that was
    // just destroyed. The blocker sits beside it under the canvas, so it does not go away merely
    // as a child.
    EXPECT_EQ(h.find("Canvas/Blocker"), nullptr);
    EXPECT_EQ(h.hitAt({540, 1800}), nullptr) << "nothing is left to catch taps";
}

TEST_F(Dropdowns, TemplateWithoutAnItemToggleOpensNothingAndSaysWhy) {
    // Takes away just the component; the Item object stays, so the template is incomplete rather
    // than absent.
    GameObject::destroy(h.find("Canvas/Dropdown/Template/Item")->getComponent<Toggle>());
    h.step();
    std::vector<std::string> errors;
    auto id = Log::addListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Error)
            errors.push_back(e.message);
    });
    h.tap("Canvas/Dropdown");
    // The listener writes to a local vector, so it is removed before the assertions, where a
    // failure would leave the test early and keep it registered.
    Log::removeListener(id);
    EXPECT_TRUE(closed());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Canvas/Dropdown"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Toggle"), std::string::npos) << errors[0];
}

TEST_F(Dropdowns, CopiesKeepTheirOptions) {
    // The copy has to carry the option texts together with which of them have an image.
    GameObject& copy = GameObject::instantiate(*h.find("Canvas/Dropdown"), canvas);
    h.step();
    auto* d = copy.getComponent<Dropdown>();
    ASSERT_EQ(d->options().size(), 3u);
    EXPECT_EQ(d->options()[2].text, "Blue");
    EXPECT_FALSE(d->options()[0].image.has_value());
    ASSERT_TRUE(d->options()[1].image.has_value());
    EXPECT_EQ(d->options()[1].image->shape, ShapeKind::Circle);
    EXPECT_FALSE(d->options()[2].image.has_value());
    // The reference must point into the copy; if it still led to the source's template, the two
    // drop-downs would share one.
    EXPECT_EQ(d->templateRect.get(), &copy.find("Template")->transform());
}

}  // namespace
