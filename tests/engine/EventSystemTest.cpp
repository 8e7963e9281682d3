/*
 * Builds small canvases in a SceneHarness, feeds them pointers and checks which object is hit and
 * which callbacks arrive, in what order. The tests add objects, step a frame, send a tap, drag or
 * raw pointer calls, and compare the result. Handler calls go into one static list in PointerLog,
 * which the fixture empties before each test, so a test sees only its own events. The last test
 * leaves out the UI and reads the Input state directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventHandlers.h"
#include "engine/events/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

// Records every pointer event it receives as "<object>:<event>".
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_COMPONENT(PointerLog)
public:
    // Static, so calls on different objects land in one list in the order they happened; a test
    // with two logs can compare the interleaving as well as the content.
    static inline std::vector<std::string> events;
    void onPointerDown(PointerEventData&) override { add("down"); }
    void onPointerUp(PointerEventData&) override { add("up"); }
    void onPointerClick(PointerEventData&) override { add("click"); }
    void onBeginDrag(PointerEventData&) override { add("begin"); }
    void onDrag(PointerEventData&) override { add("drag"); }
    void onEndDrag(PointerEventData&) override { add("end"); }

private:
    // The object's own name is used, not its path: a press on "MainCanvas/item" is logged as
    // "item:down". Objects that log in the same test therefore need different names.
    void add(const char* e) { events.push_back(gameObject().name() + ":" + e); }
};

// The order is set when the canvas is made because the raycast test relies on it: 10 for the
// pop-up must beat 0 for the main canvas.
GameObject& makeCanvas(Scene& scene, const char* name, int order) {
    GameObject& c = scene.createObject(name);
    c.addComponent<Canvas>().sortingOrder = order;
    c.addComponent<CanvasScaler>();
    return c;
}

// Position is the offset from the parent's centre, so {0, 0} with size 400 x 400 covers the middle
// of the canvas. The Image is what makes the object something a raycast can hit.
GameObject& makeImage(GameObject& parent, const char* name, Vector2 pos, Vector2 size) {
    GameObject& o = parent.addChild(name);
    o.transform().setAnchoredPosition(pos);
    o.transform().setSizeDelta(size);
    o.addComponent<Image>();
    return o;
}

class Events : public ::testing::Test {
protected:
    void SetUp() override { PointerLog::events.clear(); }
    SceneHarness h{1080, 1920};
};

TEST_F(Events, TapClicksTheButtonUnderThePointer) {
    GameObject& canvas = makeCanvas(h.scene(), "MainCanvas", 0);
    GameObject& b = makeImage(canvas, "btnA", {0, 0}, {200, 100});
    int clicks = 0;
    b.addComponent<Button>().onClick.add([&] { ++clicks; });
    makeImage(canvas, "elsewhere", {0, 500}, {200, 100});
    h.step();
    EXPECT_TRUE(h.tap("MainCanvas/btnA"));
    EXPECT_EQ(clicks, 1);
    h.tap("MainCanvas/elsewhere");
    // The corner is far from both images: the button covers 440..640 by 910..1010 on the 1080 x
    // 1920 target. The counter must stay at 1 after a tap on another image and after a tap on
    // nothing.
    h.tapAt({5, 5});
    EXPECT_EQ(clicks, 1);

    b.getComponent<Button>()->setInteractable(false);
    h.tap("MainCanvas/btnA");
    EXPECT_EQ(clicks, 1) << "a button that is not interactable ignores clicks";
}

TEST_F(Events, RaycastRespectsDrawOrderCanvasGroupsAndCanvasOrder) {
    GameObject& main = makeCanvas(h.scene(), "MainCanvas", 0);
    GameObject& popup = makeCanvas(h.scene(), "PopCanvas", 10);
    GameObject& under = makeImage(main, "under", {0, 0}, {400, 400});
    GameObject& over = makeImage(main, "over", {0, 0}, {400, 400});
    auto& group = over.addComponent<CanvasGroup>();
    h.step();
    Vector2 centre{540, 960};
    EXPECT_EQ(h.hitAt(centre), &over) << "the later sibling is drawn, and hit, on top";

    group.blocksRaycasts = false;
    EXPECT_EQ(h.hitAt(centre), &under) << "a group that does not block lets pointers through";

    group.blocksRaycasts = true;
    // Unlike the group flag, raycastTarget takes a single graphic out of the raycast, so the
    // sibling behind it is found although the group blocks again.
    over.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(h.hitAt(centre), &under);

    // Nested: a non-blocking group higher up wins over a blocking one below.
    over.getComponent<Image>()->raycastTarget = true;
    // This group sits on the canvas itself and so covers both images. The group on "over" was set
    // back to blocking above, yet it cannot bring its object back, hence nullptr rather than
    // &over.
    main.addComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(h.hitAt(centre), nullptr);
    main.getComponent<CanvasGroup>()->blocksRaycasts = true;

    // The pop-up canvas is created first in no particular order but sorts above.
    GameObject& cover = makeImage(popup, "cover", {0, 0}, {100, 100});
    // A frame runs so that the new image takes part before the raycast; it shares its centre with
    // the two images below it.
    h.step();
    EXPECT_EQ(h.hitAt(centre), &cover);
    popup.setAsFirstSibling();
    EXPECT_EQ(h.hitAt(centre), &cover) << "sortingOrder, not scene order, decides";

    // raycastAll expects a screen point with its origin at the bottom left, while the harness uses
    // target points measured from the top, hence the conversion. The hits come back front to back:
    // higher canvas first, then later sibling before earlier.
    auto all = h.runtime().eventSystem().raycastAll(Input::targetToScreen(centre));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject.get(), &cover);
    EXPECT_EQ(all[1].gameObject.get(), &over);
    EXPECT_EQ(all[2].gameObject.get(), &under);
    EXPECT_NEAR(all[0].worldPosition.x, 0, 1e-3);

    // No frame is stepped here: an inactive object must drop out of the very next raycast, leaving
    // cover and under.
    over.setActive(false);
    EXPECT_EQ(h.runtime().eventSystem().raycastAll(Input::targetToScreen(centre)).size(), 2u);
}

TEST_F(Events, EventsBubbleToTheFirstHandlerUpTheTree) {
    GameObject& canvas = makeCanvas(h.scene(), "MainCanvas", 0);
    GameObject& panel = makeImage(canvas, "panel", {0, 0}, {600, 600});
    panel.addComponent<PointerLog>();
    makeImage(panel, "icon", {0, 0}, {100, 100});  // no handler of its own
    h.step();
    // The tap hits the icon, the topmost image, but all three calls are logged under the panel's
    // name because the search for a handler climbs to the parent.
    h.tap("MainCanvas/panel/icon");
    EXPECT_EQ(PointerLog::events,
              (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));
}

TEST_F(Events, DragPastTheThresholdSendsDragEventsAndStillClicksOnTheSameObject) {
    GameObject& canvas = makeCanvas(h.scene(), "MainCanvas", 0);
    GameObject& item = makeImage(canvas, "item", {0, 0}, {300, 300});
    item.addComponent<PointerLog>();
    h.step();
    // The item reaches 150 to each side of its centre, so a release 100 to the right is still over
    // it. Four moves give four drag calls, and begin comes once, ahead of the first. On release
    // the order is up, click, end.
    h.drag("MainCanvas/item", {100, 0}, 4);
    EXPECT_EQ(PointerLog::events, (std::vector<std::string>{"item:down", "item:begin", "item:drag",
                                                            "item:drag", "item:drag", "item:drag",
                                                            "item:up", "item:click", "item:end"}))
        << "released over the same object: the tap callbacks still see it";

    PointerLog::events.clear();
    // One move of 400 ends beyond the item's edge at 150. The object still gets up and end, since
    // it owns the press and the drag, but not the click.
    h.drag("MainCanvas/item", {400, 0}, 1);
    EXPECT_EQ(PointerLog::events, (std::vector<std::string>{"item:down", "item:begin", "item:drag",
                                                            "item:up", "item:end"}))
        << "released outside the item: no click";

    PointerLog::events.clear();
    h.drag("MainCanvas/item", {5, 0}, 2);  // below the threshold
    EXPECT_EQ(PointerLog::events, (std::vector<std::string>{"item:down", "item:up", "item:click"}));
}

TEST_F(Events, ADragTakenByAParentCancelsTheButtonPress) {
    GameObject& canvas = makeCanvas(h.scene(), "MainCanvas", 0);
    GameObject& list = makeImage(canvas, "list", {0, 0}, {800, 800});
    list.addComponent<PointerLog>();
    GameObject& b = makeImage(list, "btn", {0, 0}, {200, 200});
    int clicks = 0;
    b.addComponent<Button>().onClick.add([&] { ++clicks; });
    h.step();
    Vector2 p = h.targetPointOf(b);
    h.pointerDown(p);
    h.step();
    // A move of 40 passes the threshold yet stays on the button, which reaches 100 from its
    // centre. So it is the drag taken by the list that cancels the click, not the pointer leaving
    // the button.
    h.pointerMove(p + Vector2{40, 0});
    h.step();
    h.pointerUp(p);  // back over the button, but the press went to the drag
    h.step();
    EXPECT_EQ(clicks, 0);
    // No "list:down" or "list:up": the button takes the press itself, so it never climbs to the
    // list. Only the drag calls find their handler there.
    EXPECT_EQ(PointerLog::events,
              (std::vector<std::string>{"list:begin", "list:drag", "list:end"}));
}

TEST_F(Events, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    GameObject& canvas = makeCanvas(h.scene(), "MainCanvas", 0);
    makeImage(canvas, "a", {-300, 0}, {200, 200}).addComponent<PointerLog>();
    makeImage(canvas, "b", {300, 0}, {200, 200}).addComponent<PointerLog>();
    h.step();
    Vector2 pa = h.targetPointOf(*h.find("MainCanvas/a")),
            pb = h.targetPointOf(*h.find("MainCanvas/b"));

    h.pointerDown(pa, 1);
    h.pointerDown(pb, 2);
    h.step();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
    h.pointerUp(pa, 1);
    h.pointerUp(pb, 2);
    h.step();
    // Down, up and click for each of the two fingers: 3 x 2 = 6.
    EXPECT_EQ(PointerLog::events.size(), 6u);

    PointerLog::events.clear();
    // An ended touch is still reported in the frame of its release, so one empty frame clears both
    // before the setting changes.
    h.step();
    Input::setMultiTouchEnabled(false);
    h.pointerDown(pa, 1);
    h.pointerDown(pb, 2);
    h.step();
    EXPECT_EQ(Input::touchCount(), 1);
    h.pointerUp(pb, 2);
    h.pointerUp(pa, 1);
    h.step();
    // The setting is static and would carry over into later tests. The checks before this line are
    // EXPECTs, which do not leave the test when they fail, so the restore still runs.
    Input::setMultiTouchEnabled(true);
    EXPECT_EQ(PointerLog::events, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST_F(Events, TouchPhasesAndPositionsAreScreenPoints) {
    h.pointerDown({100, 1900}, 3);
    h.step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Target y counts down from the top and screen y up from the bottom: 1920 - 1900 = 20.
    EXPECT_EQ(Input::getTouch(0).position, (Vector2{100, 20})) << "origin bottom-left";
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    h.pointerMove({110, 1890}, 3);
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The target y went from 1900 to 1890, so the screen y rose from 20 to 30; the delta is +10 on
    // both axes.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vector2{10, 10}));
    h.pointerUp({110, 1890}, 3);
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // Ended lasts one frame; the touch leaves the list on the next.
    h.step();
    EXPECT_EQ(Input::touchCount(), 0);

    // The back button is read as Escape, and like any key press it counts as down for a single
    // frame.
    h.pressBack();
    h.step();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    h.step();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
}

}  // namespace
