/*
 * Checks the sizes and places that layout groups give their children, and how often the layout
 * runs. A test builds a 600 x 400 panel under a canvas with panel(), adds a group and sets its
 * fields, then steps the harness so that the layout runs. The results are read back through
 * boxes() or boxOf() as parent-relative boxes and compared with numbers worked out by hand.
 * Harnesses are made per test or per table row, so no scene carries over. The pass counter of
 * LayoutRebuilder is static, so it is compared only by difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

// A child's rect inside its parent as left, top (down from the parent's
// top edge), width, height: what a layout sets.
struct Box {
    float left, top, width, height;
    // Compares the floats exactly, which works because boxOf() rounds them first. Expected values
    // must therefore have at most two decimals, such as 197.5.
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets gtest print a readable box when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

// Turns pivot-relative, y-up coordinates into a box measured from the parent's top left corner.
// The local position is where the child's pivot lies from the parent's pivot, and adding the
// child's own rect origin gives its edges. Example: in a 600 x 400 parent with a centred pivot, a
// 100 x 50 child with pivot (0, 0.8) at (-300, 190) has its top edge at 190 - 40 + 50 = 200, so
// left and top are both 0.
Box boxOf(const GameObject& child) {
    const RectTransform& t = child.transform();
    // The child must have a parent, since the result is relative to the parent's rect.
    Rect parent = child.parent()->transform().rect();
    Rect r = t.rect();
    Vector3 p = t.localPosition();
    float left = p.x + r.x - parent.x;
    float top = (parent.y + parent.height) - (p.y + r.y + r.height);
    // Rounding to hundredths removes float noise from the pivot arithmetic, so that boxes can be
    // compared with ==.
    auto round = [](float v) { return std::round(v * 100) / 100; };
    return {round(left), round(top), round(r.width), round(r.height)};
}

// Boxes of the active children in child order. Inactive ones are skipped, so an index here matches
// the child index only while no earlier child is inactive.
std::vector<Box> boxes(const GameObject& parent) {
    std::vector<Box> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i).activeSelf())
            out.push_back(boxOf(parent.child(i)));
    return out;
}

// A 600 x 400 panel at the screen centre with one child per size.
GameObject& panel(SceneHarness& h, const std::vector<Vector2>& sizes) {
    GameObject& canvas = h.scene().createObject("MainCanvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<CanvasScaler>();
    GameObject& p = canvas.addChild("Panel");
    p.transform().setSizeDelta({600, 400});
    // An empty size list gives a panel without children, for tests that add their own later. The
    // pivots' x cycles through 0, 0.3 and 0.6, so a layout that placed pivots instead of edges
    // would miss the expected boxes.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        GameObject& c = p.addChild("Item" + std::to_string(i));
        c.transform().setSizeDelta(sizes[i]);
        // Pivots anywhere: the layout must not care.
        c.transform().setPivot({0.3f * static_cast<float>(i % 3), 0.8f});
    }
    return p;
}

TEST(Layout, RowsAndColumnsOfFixedSizeChildren) {
    struct Case {
        const char* name;
        bool vertical;
        // Order is left, right, top, bottom: {10, 20, 30, 40} puts the first child of an upper
        // left row at (10, 30).
        RectOffset padding;
        float spacing;
        // Along the group's axis the run of children is aligned as one block, while across it
        // children are aligned one by one. Lower right with spacing 10 uses 100 + 150 + 50 + 20 =
        // 320 of 600, so the row starts at 280, and the 50 high child has its top at 400 - 50 =
        // 350.
        ChildAlignment alignment;
        std::vector<Box> expected;
    };
    // Children 100 x 50, 150 x 80 and 50 x 30 in a 600 x 400 panel.
    const Case cases[] = {
        {"row upper left",
         false,
         {},
         0,
         ChildAlignment::UpperLeft,
         {{0, 0, 100, 50}, {100, 0, 150, 80}, {250, 0, 50, 30}}},
        {"row padded, spaced",
         false,
         {10, 20, 30, 40},
         5,
         ChildAlignment::UpperLeft,
         {{10, 30, 100, 50}, {115, 30, 150, 80}, {270, 30, 50, 30}}},
        // 310 used of 600 - 30 padding: 260 spare, half on the left; each
        // child is centred in the padded height (400 - 70 = 330).
        {"row middle centre",
         false,
         {10, 20, 30, 40},
         5,
         ChildAlignment::MiddleCenter,
         {{140, 170, 100, 50}, {245, 155, 150, 80}, {400, 180, 50, 30}}},
        {"row lower right",
         false,
         {},
         10,
         ChildAlignment::LowerRight,
         {{280, 350, 100, 50}, {390, 320, 150, 80}, {550, 370, 50, 30}}},
        {"column upper left",
         true,
         {5, 0, 7, 0},
         3,
         ChildAlignment::UpperLeft,
         {{5, 7, 100, 50}, {5, 60, 150, 80}, {5, 143, 50, 30}}},
        // 166 used of 400 - 7 (top padding 7): the column sits at the bottom.
        {"column lower centre",
         true,
         {0, 0, 7, 0},
         3,
         ChildAlignment::LowerCenter,
         {{250, 234, 100, 50}, {225, 287, 150, 80}, {275, 370, 50, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        GameObject& p = panel(h, {{100, 50}, {150, 80}, {50, 30}});
        // Both groups are set up through their common base, so rows and columns share the code
        // below.
        LinearLayoutGroup* g = nullptr;
        if (c.vertical)
            g = &p.addComponent<VerticalLayoutGroup>();
        else
            g = &p.addComponent<HorizontalLayoutGroup>();
        // The control flags stay untouched here, and the expected boxes show the children keeping
        // their own sizes. Only their places come from the group.
        g->padding = c.padding;
        g->spacing = c.spacing;
        g->childAlignment = c.alignment;
        h.step();
        EXPECT_EQ(boxes(p), c.expected);
    }
}

// With the control flags on, the group sets the children's sizes from their layout elements and
// the 10 x 10 they start with no longer counts. Spare width goes out by flexible weight, and a
// lack of width shrinks children from preferred towards minimum.
TEST(Layout, ControlledChildrenShareTheRowByTheirSizes) {
    SceneHarness h;
    GameObject& p = panel(h, {{10, 10}, {10, 10}, {10, 10}});
    auto& g = p.addComponent<HorizontalLayoutGroup>();
    g.childControlWidth = true;
    g.childControlHeight = true;
    g.spacing = 10;
    g.padding = {10, 10, 20, 20};
    // Adds a layout element to the child and returns it. Call it once per child, since a second
    // call would add another element.
    auto element = [&](int i) -> LayoutElement& {
        return p.child(static_cast<std::size_t>(i)).addComponent<LayoutElement>();
    };
    LayoutElement& a = element(0);
    a.minWidth = 50;
    a.preferredWidth = 100;
    a.preferredHeight = 60;
    LayoutElement& b = element(1);
    b.preferredWidth = 200;
    b.flexibleWidth = 1;
    b.flexibleHeight = 1;
    // No height is given for this one, so under childControlHeight it ends up 0 high, as the third
    // expected box shows.
    LayoutElement& c = element(2);
    c.preferredWidth = 100;
    c.flexibleWidth = 3;
    h.step();
    // Inner width 580 - 20 spacing - 400 preferred = 160 spare, shared 1 : 3.
    // Heights: preferred 60; the flexible one fills the padded 360.
    EXPECT_EQ(boxes(p),
              (std::vector<Box>{{10, 20, 100, 60}, {120, 20, 240, 360}, {370, 20, 220, 0}}));

    // Narrower than preferred: every child at the same point between its
    // minimum and its preferred width (min total 50 + 20 + 20 = 90, preferred
    // 440; 265 available is half-way).
    p.transform().setSizeDelta({265, 400});
    // The panel's new width is enough to bring about a new layout; no rebuild is asked for.
    h.step();
    auto narrow = boxes(p);
    // At the half-way point the first child gets 50 + (100 - 50) / 2 = 75. The other two have no
    // minimum, so they get half of their preferred 200 and 100.
    EXPECT_EQ(narrow[0].width, 75);
    EXPECT_EQ(narrow[1].width, 100);
    EXPECT_EQ(narrow[2].width, 50);

    // Force-expand: every child at least flexible 1.
    p.transform().setSizeDelta({600, 400});
    // A negative value stands for no flexible width, so the weight of this child now comes from
    // the force-expand flag alone.
    c.flexibleWidth = -1;
    g.childForceExpandWidth = true;
    h.step();
    // The weights are now 1 : 1 : 1, so the 160 spare is split in three and the width is 153.33.
    // The tolerance covers the rounding to hundredths in boxOf().
    EXPECT_NEAR(boxes(p)[2].width, 100 + 160.0f / 3, 0.01);
}

// The constraint decides the number of columns or rows, the axis whether rows or columns fill
// first, and the corner which end of the block child 0 takes. The alignment then moves the block
// as a whole, so the corner mirrors cells inside the block and not inside the panel.
TEST(Layout, GridFillsCellsFromTheStartCornerAlongTheStartAxis) {
    using G = GridLayoutGroup;
    struct Case {
        const char* name;
        G::Constraint constraint;
        // Columns or rows, depending on the constraint. The flexible case passes 0 and gets its
        // columns from the width: five cells need 5 * 100 + 4 * 10 = 540 of the 595 inside the
        // padding, and a sixth would need 650.
        int count;
        G::Corner corner;
        G::Axis axis;
        ChildAlignment alignment;
        // Worked example, two columns from the lower left: five children need three rows, with
        // tops at 6, 76 and 146. Child 0 starts in the bottom row at (5, 146), and child 4 ends
        // alone in the top row at (5, 6).
        std::vector<Vector2> cells;  // (left, top) of children 0..4
    };
    // Cells 100 x 50, spacing 10 x 20, padding left 5 top 6, 5 children,
    // panel 600 x 400.
    const Case cases[] = {
        {"flexible: five fit a row",
         G::Constraint::Flexible,
         0,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         ChildAlignment::UpperLeft,
         {{5, 6}, {115, 6}, {225, 6}, {335, 6}, {445, 6}}},
        {"two columns",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         ChildAlignment::UpperLeft,
         {{5, 6}, {115, 6}, {5, 76}, {115, 76}, {5, 146}}},
        {"two columns from the upper right",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::UpperRight,
         G::Axis::Horizontal,
         ChildAlignment::UpperLeft,
         {{115, 6}, {5, 6}, {115, 76}, {5, 76}, {115, 146}}},
        {"two rows, filled down first",
         G::Constraint::FixedRowCount,
         2,
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         ChildAlignment::UpperLeft,
         {{5, 6}, {5, 76}, {115, 6}, {115, 76}, {225, 6}}},
        {"two columns from the lower left",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::LowerLeft,
         G::Axis::Horizontal,
         ChildAlignment::UpperLeft,
         {{5, 146}, {115, 146}, {5, 76}, {115, 76}, {5, 6}}},
        // The 210 x 190 block centred in 595 x 394: 5 + 192.5, 6 + 102.
        {"two columns centred",
         G::Constraint::FixedColumnCount,
         2,
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         ChildAlignment::MiddleCenter,
         {{197.5f, 108}, {307.5f, 108}, {197.5f, 178}, {307.5f, 178}, {197.5f, 248}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        // The children start with different small sizes, so the check for 100 x 50 proves that the
        // grid replaces them with the cell size.
        GameObject& p = panel(h, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
        auto& g = p.addComponent<GridLayoutGroup>();
        g.cellSize = {100, 50};
        g.spacing = {10, 20};
        g.padding = {5, 0, 6, 0};
        g.constraint = c.constraint;
        g.constraintCount = c.count;
        g.startCorner = c.corner;
        g.startAxis = c.axis;
        g.childAlignment = c.alignment;
        h.step();
        auto got = boxes(p);
        // Stops here on a count mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(got.size(), c.cells.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i], (Box{c.cells[i].x, c.cells[i].y, 100, 50}));
        }
    }
}

TEST(Layout, FittedGridFollowsItsChildrenWhenTheyChange) {
    // A scroll content: pivot at the top, three columns, height fitted.
    SceneHarness h;
    GameObject& p = panel(h, {});
    // Set before the top edge is recorded below. With the pivot on the top edge, a change of
    // height moves only the bottom edge.
    p.transform().setPivot({0.5f, 1});
    auto& g = p.addComponent<GridLayoutGroup>();
    g.cellSize = {100, 100};
    g.spacing = {10, 10};
    g.padding = {0, 0, 20, 30};
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    p.addComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // World heights of the panel's edges: corner 1 is on the top edge and corner 0 on the bottom.
    // The Vector2 is only a pair here, x for top and y for bottom.
    auto edges = [&p] {
        Vector3 c[4];
        p.transform().getWorldCorners(c);
        return Vector2{c[1].y, c[0].y};  // top, bottom
    };
    // Taken while the grid is still empty and before the first step, as the reference for the
    // growth checks.
    float top = edges().x;
    for (int i = 0; i < 7; ++i)
        p.addChild("Cell" + std::to_string(i)).transform().setSizeDelta({1, 1});
    h.step();
    // 3 rows: 20 + 3 * 100 + 2 * 10 + 30.
    EXPECT_EQ(p.transform().size().y, 370);
    EXPECT_EQ(edges().x, top) << "it grows downwards from its top pivot";
    EXPECT_EQ(edges().y, top - 370);
    // The seventh child opens the third row: 20 + 2 * (100 + 10) = 240 from the top.
    EXPECT_EQ(boxOf(p.child(6)), (Box{0, 240, 100, 100}));

    p.child(6).setActive(false);
    h.step();
    // Six children fill two rows: 20 + 2 * 100 + 10 + 30 = 260. The inactive child is still
    // child(6), so the later indices stay valid.
    EXPECT_EQ(p.transform().size().y, 260) << "a disabled child gives up its row";
    p.child(3).addComponent<LayoutElement>().ignoreLayout = true;
    h.step();
    // Child 4 is now the fourth one laid out, so it moves to the start of the second row at 20 +
    // 110 = 130.
    EXPECT_EQ(boxOf(p.child(4)), (Box{0, 130, 100, 100})) << "the next one takes its cell";

    // A child added in code is placed by the next frame, or at once with
    // an immediate rebuild.
    GameObject& added = p.addChild("Added");
    LayoutRebuilder::rebuild(p);
    // The grid places children 0, 1, 2, 4 and 5, so the new one is sixth and takes the third
    // column of the second row: left 2 * 110 = 220. The height stays at two rows.
    EXPECT_EQ(boxOf(added), (Box{220, 130, 100, 100}));
    EXPECT_EQ(p.transform().size().y, 260);
}

TEST(Layout, NestedGroupsAndTextsReportTheirPreferredSizes) {
    // A vertical list of rows, each row a horizontal group of two labels;
    // the list and the rows size themselves to their content.
    SceneHarness h;
    GameObject& list = panel(h, {});
    auto& v = list.addComponent<VerticalLayoutGroup>();
    // The list hands each row its size from what the row's own group reports. Only the list has a
    // fitter, so preferred sizes must travel up from the labels through the rows before sizes can
    // be set downwards.
    v.childControlWidth = v.childControlHeight = true;
    v.spacing = 4;
    auto& fit = list.addComponent<ContentSizeFitter>();
    fit.horizontalFit = fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int r = 0; r < 2; ++r) {
        GameObject& row = list.addChild("Row" + std::to_string(r));
        auto& hg = row.addComponent<HorizontalLayoutGroup>();
        hg.childControlWidth = hg.childControlHeight = true;
        hg.padding = {3, 3, 2, 2};
        for (int i = 0; i < 2; ++i) {
            GameObject& label = row.addChild("txt" + std::to_string(i));
            auto& t = label.addComponent<Text>();
            // Label lengths run from 1 to 4: W and WW in the first row, WWW and WWWW in the
            // second, which makes the second row the wider one.
            t.text = std::string(static_cast<std::size_t>(r * 2 + i + 1), 'W');
            t.fontSize = 20;
            t.wrap = false;
        }
    }
    h.step();
    const Text& widest = *list.child(1).child(1).getComponent<Text>();
    float w = widest.preferredWidth(), lineHeight = widest.preferredHeight();
    // If the text measured as zero, the sums below would check only padding and spacing.
    ASSERT_GT(w, 0);
    ASSERT_GT(lineHeight, 0);
    const Text& third = *list.child(1).child(0).getComponent<Text>();
    // Left padding, the two labels of the second row and right padding; the labels have no spacing
    // between them.
    float rowWidth = 3 + third.preferredWidth() + w + 3;
    EXPECT_FLOAT_EQ(list.transform().size().x, rowWidth) << "the widest row decides";
    // Two rows of one text line plus 2 + 2 padding, and one gap of 4 between them.
    EXPECT_FLOAT_EQ(list.transform().size().y, 2 * (lineHeight + 4) + 4);
    EXPECT_FLOAT_EQ(boxOf(list.child(1)).top, lineHeight + 4 + 4);
    EXPECT_FLOAT_EQ(boxOf(list.child(1).child(1)).left, 3 + third.preferredWidth());
}

// Counts layout passes around changes to the inputs: one pass for a frame with a change, none for
// a steady frame. The counter goes on across tests in the process, so it is always compared with a
// value read just before.
TEST(Layout, PassesRunOnlyWhenAnInputChanged) {
    // A fitted row: a label, a box with a layout element and a plain box.
    SceneHarness h;
    GameObject& row = panel(h, {{40, 40}, {30, 30}, {20, 20}});
    auto& g = row.addComponent<HorizontalLayoutGroup>();
    g.childControlWidth = true;
    row.addComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto& label = row.child(0).addComponent<Text>();
    label.text = "W";
    label.fontSize = 20;
    label.wrap = false;
    auto& element = row.child(1).addComponent<LayoutElement>();
    element.preferredWidth = 30;
    row.child(2).addComponent<LayoutElement>().preferredWidth = 20;
    h.step();
    auto width = [&] { return row.transform().size().x; };
    auto runs = [] { return LayoutRebuilder::passesRun(); };

    std::uint64_t before = runs();
    h.step();
    h.step();
    EXPECT_EQ(runs(), before) << "a steady screen is not laid out again";

    // The changes build on one another, so the order of the cases matters. The width is a function
    // because it must be worked out after the change, when the label may measure differently.
    // Example: after the spacing case it is the label + 60 + 20 + 2 * 5, and with the third child
    // inactive it is the label + 60 + 5, as one gap goes too.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<float()> expectedWidth;  // of the fitted row afterwards
    };
    // Width of a single W at size 20, read before the cases change the label.
    const float letter = label.preferredWidth();
    std::vector<Case> cases{
        {"a label's text (a public field)", [&] { label.text = "WWW"; },
         [&] { return label.preferredWidth() + 50; }},
        {"a layout element's preferred width", [&] { element.preferredWidth = 60; },
         [&] { return label.preferredWidth() + 80; }},
        {"the group's spacing", [&] { g.spacing = 5; },
         [&] { return label.preferredWidth() + 80 + 10; }},
        {"a child deactivated", [&] { row.child(2).setActive(false); },
         [&] { return label.preferredWidth() + 60 + 5; }},
        {"a child added",
         [&] { row.addChild("New").addComponent<LayoutElement>().preferredWidth = 7; },
         [&] { return label.preferredWidth() + 60 + 7 + 10; }},
        {"the label's font size", [&] { label.fontSize = 40; },
         [&] { return label.preferredWidth() + 60 + 7 + 10; }},
    };
    for (const Case& c : cases) {
        before = runs();
        // No case asks for a rebuild, so the step has to notice the change by itself.
        c.change();
        h.step();
        EXPECT_EQ(runs(), before + 1) << c.what << ": one pass lays it out";
        EXPECT_FLOAT_EQ(width(), c.expectedWidth()) << c.what;
        before = runs();
        h.step();
        EXPECT_EQ(runs(), before) << c.what << ": and the frame after is steady";
    }
    // The label now holds three letters at size 40. If its width had stayed at the size 20
    // measure, the expected width in the last case would have been stale as well and still
    // matched.
    EXPECT_GT(label.preferredWidth(), 3 * letter) << "the font size change was measured";

    // Moving what no group places (the fitted row itself, as a pan moves a
    // picture) changes no size and no place a group set: nothing is laid out.
    const Box placed = boxOf(row.child(1));
    before = runs();
    row.transform().setAnchoredPosition({120, -40});
    h.step();
    h.step();
    EXPECT_EQ(runs(), before) << "the row moved";
    EXPECT_EQ(boxOf(row.child(1)), placed) << "its children keep their places in it";

    // A child moved by hand is put back in its place by the next pass.
    row.child(1).transform().setAnchoredPosition({500, 500});
    h.step();
    // The count from before the row moved still serves, as that move cost no pass. A child's
    // position is something the group set, so changing it does cost one.
    EXPECT_EQ(runs(), before + 1);
    EXPECT_EQ(boxOf(row.child(1)), placed);
}

}  // namespace
