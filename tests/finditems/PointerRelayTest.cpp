// ItemDrags through real pointer input: the order of its callbacks, the
// mode each setter leaves, and a movable piece following the finger.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FindItemsFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/finditems/ItemDrags.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using glintora::ItemDrags;

// Sends simulated pointer input to ItemDrags components and compares what their delegates report
// with expected text and positions. SetUp takes the relay already on the picture's viewport and
// ends the test there if none is found. In the first test the delegates append to the shared log,
// so its order is the order of the calls. Each pointer action is followed by a step of the harness
// before the next one is sent. The mode test sends no input and looks at the flag alone.
class Relay : public finditemstest::FindItemsTest {
protected:
    void SetUp() override {
        FindItemsTest::SetUp();
        relay = at("Content/mask")->getComponent<ItemDrags>();
        ASSERT_NE(relay, nullptr);
    }
    // Screen centre of the picture's viewport: empty picture, no object.
    Vector2 emptySpot() const { return h.targetPointOf(*at("Content/mask")); }
    // Rounds to whole units and drops z, so a float such as 99.9998 still reads "100" and the log
    // can be compared as exact text.
    static std::string xy(Vector3 p) {
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
    ItemDrags* relay = nullptr;
    std::vector<std::string> log;
};

TEST_F(Relay, NoMoveRelayCallsInOrderWithPointerWorldPositions) {
    // Press and click are each registered without and with an id, so the log shows that both forms
    // are called, the plain one first.
    relay->SetPress(
        engine::Delegate<void(bool)>([this](bool d) { log.push_back(d ? "press" : "release"); }));
    relay->SetPress(7, engine::Delegate<void(int, bool)>([this](int id, bool d) {
                        log.push_back("press#" + std::to_string(id) + (d ? "+" : "-"));
                    }));
    relay->SetPointerDown(engine::Delegate<void(engine::PointerEventData&)>(
        [this](engine::PointerEventData&) { log.push_back("down"); }));
    relay->SetPointerDown(7, engine::Delegate<void(int, Vector3)>(
                                 [this](int, Vector3 p) { log.push_back("begin@" + xy(p)); }));
    relay->SetDragNoMove(7, engine::Delegate<void(int, Vector3)>(
                                [this](int, Vector3 p) { log.push_back("drag@" + xy(p)); }));
    relay->SetClick(
        engine::Delegate<void(Vector3)>([this](Vector3 p) { log.push_back("tap@" + xy(p)); }));
    relay->SetClick(7, engine::Delegate<void(int, Vector3)>([this](int id, Vector3) {
                        log.push_back("tap#" + std::to_string(id));
                    }));
    relay->SetPointerUp(7, engine::Delegate<void(int, Vector3)>(
                               [this](int, Vector3 p) { log.push_back("up@" + xy(p)); }));
    // The last setter that touches the mode is SetClick with an id; SetPointerUp after it leaves
    // the flag as it was.
    ASSERT_TRUE(relay->isNomove);
    const Vector3 before = relay->transform().position();

    // The viewport's centre is world (0, 100); the pointer moves 100 px right.
    const Vector2 start = emptySpot();
    h.pointerDown(start);
    h.step();
    // Four moves of 25 px end at world (100, 100), and the release is at that same point, so the
    // last drag, the tap and the pointer-up all report "100,100".
    for (int i = 1; i <= 4; ++i) {
        h.pointerMove(start + Vector2{25.0f * i, 0});
        h.step();
    }
    h.pointerUp(start + Vector2{100, 0});
    h.step();

    // Keeps log[3] and both iterator ranges below inside the vector. The number of drag entries in
    // the middle is left open.
    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (std::vector<std::string>{"press", "press#7+", "down"}));
    // Searching back from position 0 can match only at the start, so this is a prefix test; the
    // position after "begin@" is not compared.
    EXPECT_EQ(log[3].rfind("begin@", 0), 0u) << log[3];
    // The tap is expected even though the pointer travelled 100 px between down and up.
    EXPECT_EQ(std::vector<std::string>(log.end() - 6, log.end()),
              (std::vector<std::string>{"drag@100,100", "release", "press#7-", "tap@100,100",
                                        "tap#7", "up@100,100"}))
        << "pointer up: press, taps, then the pointer-up position";
    EXPECT_EQ(relay->transform().position(), before) << "a no-move relay stays put";
}

TEST_F(Relay, EverySetterLeavesTheModeItsRowSays) {
    // Empty delegates are enough here, since no pointer event is sent that would call them.
    const engine::Delegate<void(int)> begin;
    const engine::Delegate<void(int, Vector3)> at3;
    const engine::Delegate<void(Vector3)> tap;
    const engine::Delegate<void(engine::PointerEventData&)> ev;
    const engine::Delegate<void(int, engine::PointerEventData&)> evId;
    struct Row {
        const char* setter;
        std::function<void(ItemDrags&)> call;
        int after;  // 1 movable, 0 no-move, -1 unchanged
    };
    const Row rows[] = {
        {"SetData", [&](ItemDrags& d) { d.SetData(1, begin, at3); }, 1},
        {"SetClick", [&](ItemDrags& d) { d.SetClick(tap); }, 0},
        {"SetClick(id)", [&](ItemDrags& d) { d.SetClick(1, at3); }, 0},
        {"SetPointerDown(id)", [&](ItemDrags& d) { d.SetPointerDown(1, at3); }, -1},
        {"SetPointerDown", [&](ItemDrags& d) { d.SetPointerDown(ev); }, -1},
        {"SetPointerDownNoMove", [&](ItemDrags& d) { d.SetPointerDownNoMove(ev); }, 0},
        {"SetPointerDownNoMove(id)", [&](ItemDrags& d) { d.SetPointerDownNoMove(1, evId); }, 0},
        {"SetDragNoMove", [&](ItemDrags& d) { d.SetDragNoMove(1, at3); }, 0},
        {"SetDrag", [&](ItemDrags& d) { d.SetDrag(ev); }, 0},
        {"SetDrag(id)", [&](ItemDrags& d) { d.SetDrag(1, evId); }, 0},
        {"SetPointerUp(id)", [&](ItemDrags& d) { d.SetPointerUp(1, at3); }, -1},
        {"SetPointerUp", [&](ItemDrags& d) { d.SetPointerUp(ev); }, -1},
        {"SetPress", [&](ItemDrags& d) { d.SetPress(engine::Delegate<void(bool)>()); }, 0},
        {"SetPress(id)", [&](ItemDrags& d) { d.SetPress(1, engine::Delegate<void(int, bool)>()); },
         0},
        {"SetMove", [&](ItemDrags& d) { d.SetMove(); }, 1},
        {"SetNoMove", [&](ItemDrags& d) { d.SetNoMove(); }, 0},
    };
    // Each setter runs from both modes, because one start cannot tell "sets this mode" from
    // "leaves it alone": SetClick tried only from no-move would pass even if it did nothing.
    for (const Row& r : rows)
        for (bool from : {false, true}) {
            SCOPED_TRACE(std::string(r.setter) + (from ? " from no-move" : " from movable"));
            relay->isNomove = from;
            r.call(*relay);
            // A negative row expects the starting mode back; otherwise 0 becomes true (no-move)
            // and 1 becomes false (movable).
            EXPECT_EQ(relay->isNomove, r.after < 0 ? from : r.after == 0);
        }
}

TEST_F(Relay, MovablePieceFollowsThePointerAndReportsWhereItEnded) {
    engine::GameObject& piece = at("Content")->addChild("piece");
    piece.transform().setSizeDelta({150, 150});
    piece.transform().setAnchoredPosition({0, -500});
    piece.addComponent<engine::Image>();
    ItemDrags& drags = piece.addComponent<ItemDrags>();
    h.step();
    std::vector<int> begun;
    // Starts at a point the drag does not end on, so a callback that never comes fails the checks
    // against (200, -400).
    Vector3 ended{-1, -1, -1};
    drags.SetData(4, engine::Delegate<void(int)>([&](int id) { begun.push_back(id); }),
                  engine::Delegate<void(int, Vector3)>([&](int id, Vector3 p) {
                      EXPECT_EQ(id, 4);
                      ended = p;
                  }));
    ASSERT_FALSE(drags.isNomove);
    // Home is a local position, as initPos is, while the checks during the drag use world
    // positions.
    const Vector3 home = piece.transform().localPosition();
    EXPECT_EQ(drags.initPos, home);

    const Vector2 start = h.targetPointOf(piece);
    h.pointerDown(start);
    h.step();
    for (int i = 1; i <= 5; ++i) {
        // Target y grows downwards, so -20 per step raises the piece: by step 5 it has gone from
        // (0, -500) to (200, -400).
        h.pointerMove(start + Vector2{40.0f * i, -20.0f * i});
        h.step();
        // The piece sits under the pointer at every step (y up in world).
        EXPECT_NEAR(piece.transform().position().x, 40.0f * i, 0.5f) << "step " << i;
        EXPECT_NEAR(piece.transform().position().y, -500 + 20.0f * i, 0.5f) << "step " << i;
    }
    h.pointerUp(start + Vector2{200, -100});
    h.step();
    // One begin call with the piece's id for the whole drag, not one for each of the five moves.
    EXPECT_EQ(begun, std::vector<int>{4});
    EXPECT_NEAR(ended.x, 200, 0.5f);
    EXPECT_NEAR(ended.y, -400, 0.5f);
    // Must come after the checks on the drag, as it puts the piece back where it started.
    drags.InitPos();
    EXPECT_EQ(piece.transform().localPosition(), home);
}

}  // namespace
