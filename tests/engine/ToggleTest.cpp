/*
 * Checks toggles alone and in a group, using taps and calls from code. Prefab JSON describes three
 * switches named A, B and C, each with a check mark image that shows its state. Tests load it,
 * attach listeners, act, and then compare the three states as a string of digits with the log of
 * events. Group tests also cover the starting state, members that become inactive, and copies made
 * at run time.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using namespace engine;

// Three switches side by side; `groupSettings` is the group component's
// JSON (empty: no group), `isOn` the initial states.
std::string switches(const std::string& groupSettings, bool a, bool b, bool c) {
    // The graphic path begins with the switch's own name because it is read from the prefab's
    // root, not from the object that holds the Toggle. The check mark is no raycast target, so a
    // tap at the centre lands on the switch's image beneath it.
    auto toggle = [&](const char* name, int x, bool on) {
        std::string n = name;
        return R"({"name": ")" + n + R"(", "rect": {"position": [)" + std::to_string(x) +
               R"(, 0], "size": [150, 150]},
                   "components": [{"type": "Image"},
                                  {"type": "Toggle", "isOn": )" +
               (on ? "true" : "false") + R"(, "graphic": ")" + n + "/Check\"" +
               (groupSettings.empty() ? "" : R"(, "group": "")") + R"(}],
                   "children": [{"name": "Check", "rect": {"size": [80, 80]},
                                 "components": [{"type": "Image", "raycastTarget": false}]}]})";
    };
    std::string comps =
        groupSettings.empty() ? "" : R"({"type": "ToggleGroup")" + groupSettings + "}";
    return R"({"name": "Switches", "rect": {"size": [700, 200]}, "components": [)" + comps +
           R"(], "children": [)" + toggle("A", -250, a) + "," + toggle("B", 0, b) + "," +
           toggle("C", 250, c) + "]}";
}

class Toggles : public widgettest::WidgetFixture {
protected:
    Toggle& toggle(const char* name) {
        return *h.find(std::string("Canvas/Switches/") + name)->getComponent<Toggle>();
    }
    // Visibility is read from the Image component's enabled flag; the Check object itself is not
    // tested for being active.
    bool checkShown(const char* name) {
        return h.find(std::string("Canvas/Switches/") + name + "/Check")
            ->getComponent<Image>()
            ->enabled();
    }
    // Called after load, so the log holds only changes made by the test and not those made while
    // the group settles its starting state.
    void listen() {
        for (const char* n : {"A", "B", "C"})
            toggle(n).onValueChanged.add(recorder<bool>(n));
    }
    // One digit per switch in the order A, B, C: "010" means that only B is on.
    std::string states() {
        std::string s;
        for (const char* n : {"A", "B", "C"})
            s += toggle(n).isOn() ? '1' : '0';
        return s;
    }
};

TEST_F(Toggles, TapFlipsShowsTheGraphicAndNotifiesEachChangeOnce) {
    load(switches("", false, false, false));
    listen();
    EXPECT_FALSE(checkShown("A"));

    ASSERT_TRUE(h.tap("Canvas/Switches/A"));
    EXPECT_TRUE(toggle("A").isOn());
    EXPECT_TRUE(checkShown("A"));
    ASSERT_TRUE(h.tap("Canvas/Switches/A"));
    EXPECT_FALSE(toggle("A").isOn());
    EXPECT_FALSE(checkShown("A"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:on", "A:off"}));

    // From code: only a real change notifies.
    log.clear();
    toggle("B").setIsOn(true);
    toggle("B").setIsOn(true);
    toggle("B").setIsOn(false);
    EXPECT_EQ(log, (std::vector<std::string>{"B:on", "B:off"}));

    log.clear();
    toggle("C").setIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle("C").isOn());
    EXPECT_TRUE(checkShown("C")) << "a silent change still shows";
    EXPECT_TRUE(log.empty());
}

TEST_F(Toggles, IgnoresTapsWhileNotInteractable) {
    GameObject& root = load(switches("", false, false, false));
    listen();
    toggle("A").setInteractable(false);
    h.tap("Canvas/Switches/A");
    // Each way of blocking input is tried alone, so the previous one is lifted first: the toggle's
    // own flag, then a CanvasGroup on the parent, then the disabled component.
    toggle("A").setInteractable(true);
    auto& group = root.addComponent<CanvasGroup>();
    group.interactable = false;
    h.tap("Canvas/Switches/A");
    EXPECT_FALSE(toggle("A").isOn());
    EXPECT_TRUE(log.empty());

    group.interactable = true;
    toggle("A").setEnabled(false);
    h.tap("Canvas/Switches/A");
    EXPECT_FALSE(toggle("A").isOn()) << "a disabled toggle takes no clicks";
}

TEST_F(Toggles, GroupKeepsOneOnAndNotifiesBothSidesOnce) {
    load(switches(R"(, "allowSwitchOff": false)", true, false, false));
    listen();

    h.tap("Canvas/Switches/B");
    EXPECT_EQ(states(), "010");
    // The order matters: the member that gives way reports before the one that takes over.
    EXPECT_EQ(log, (std::vector<std::string>{"A:off", "B:on"}));
    EXPECT_TRUE(checkShown("B"));
    EXPECT_FALSE(checkShown("A"));

    // The one that is on cannot be switched off, by a tap or from code.
    log.clear();
    h.tap("Canvas/Switches/B");
    toggle("B").setIsOn(false);
    EXPECT_EQ(states(), "010");
    EXPECT_TRUE(log.empty());

    toggle("C").setIsOn(true);
    EXPECT_EQ(states(), "001");
    EXPECT_EQ(log, (std::vector<std::string>{"B:off", "C:on"}));

    auto* group = h.find("Canvas/Switches")->getComponent<ToggleGroup>();
    EXPECT_EQ(group->firstActiveToggle(), &toggle("C"));
    log.clear();
    // Clearing the whole group works even though allowSwitchOff is false, which only holds back
    // switching off a single member.
    group->setAllTogglesOff();
    EXPECT_EQ(states(), "000");
    EXPECT_EQ(log, (std::vector<std::string>{"C:off"}));
}

TEST_F(Toggles, GroupThatAllowsSwitchOffLetsTheLastOneGo) {
    load(switches(R"(, "allowSwitchOff": true)", false, false, false));
    EXPECT_EQ(states(), "000") << "no member is forced on";
    listen();
    h.tap("Canvas/Switches/C");
    h.tap("Canvas/Switches/C");
    EXPECT_EQ(states(), "000");
    EXPECT_EQ(log, (std::vector<std::string>{"C:on", "C:off"}));
}

TEST_F(Toggles, GroupStartsInAValidState) {
    struct Case {
        bool a, b, c;
        const char* expected;
    };
    // With none on, the first member is switched on. With several on, the first of them stays: B
    // and C on gives "010". A single one that is on is kept.
    for (Case k : {Case{false, false, false, "100"}, Case{false, true, true, "010"},
                   Case{true, true, true, "100"}, Case{false, false, true, "001"}}) {
        SCOPED_TRACE(std::string("start ") + (k.a ? "1" : "0") + (k.b ? "1" : "0") +
                     (k.c ? "1" : "0"));
        GameObject& root = load(switches(R"(, "allowSwitchOff": false)", k.a, k.b, k.c));
        EXPECT_EQ(states(), k.expected);
        for (const char* n : {"A", "B", "C"})
            EXPECT_EQ(checkShown(n), toggle(n).isOn()) << n;
        // The next case loads its switches at the same path, so these must be removed first.
        GameObject::destroy(&root);
        h.step();
    }
}

TEST_F(Toggles, MembersLeaveTheGroupWhileInactiveAndACopyHasItsOwnGroup) {
    GameObject& root = load(switches("", true, false, false));
    auto& group = root.addComponent<ToggleGroup>();
    for (const char* n : {"A", "B", "C"})
        toggle(n).setGroup(&group);
    h.step();
    EXPECT_EQ(group.toggles().size(), 3u);

    h.find("Canvas/Switches/A")->setActive(false);
    EXPECT_EQ(group.toggles().size(), 2u);
    // A has left the group, so turning B on does not reach it and both are on for now. When A
    // becomes active again it rejoins while on, and B is the one switched off.
    toggle("B").setIsOn(true);
    EXPECT_TRUE(toggle("A").isOn()) << "an inactive member is not switched off";
    h.find("Canvas/Switches/A")->setActive(true);
    EXPECT_EQ(states(), "100") << "a member that comes back on takes over the group";

    GameObject& copy = GameObject::instantiate(root, canvas);
    // states() finds the original by the path Canvas/Switches, so the copy gets a name that cannot
    // be mistaken for it.
    copy.setName("Copy");
    h.step();
    auto* copyGroup = copy.getComponent<ToggleGroup>();
    auto* copyB = copy.find("B")->getComponent<Toggle>();
    // The copied toggles must point at the copied group. If they still pointed at the original
    // group, turning on the copy's B would switch off the original A.
    EXPECT_EQ(copyB->group(), copyGroup);
    copyB->setIsOn(true);
    EXPECT_FALSE(copy.find("A")->getComponent<Toggle>()->isOn());
    EXPECT_EQ(states(), "100") << "the original is untouched";
}

}  // namespace
