// The find sequence of a findable object and its strip entry, played by
// real taps: the owner's two reports, the circle, the flight, the trail,
// touches blocked meanwhile, and the found object's second tap.

#include <cmath>
#include <utility>
#include <vector>

#include "FindItemsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/shell/UIBase.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using glintora::ItemInFind;
using glintora::ItemNeedFound;

// What an owner does with the reports: lifts the object out of the picture
// for its flight, then marks the entry and puts the object back.
class Owner : public finditemstest::FindItemsTest {
protected:
    // The base builds the small screen without the picture engine, leaving the owner's part to
    // this fixture. It must run first, because at() searches the level it creates.
    void SetUp() override {
        FindItemsTest::SetUp();
        grid = at("Content/mask/BG/trsItemInFindGrid");
        for (int i = 0; i < 2; ++i) {
            items[i] = grid->child(static_cast<std::size_t>(i)).getComponent<ItemInFind>();
            entries[i] = at("Content/SrollRectFindItems/Viewport/trsFindItemsGrid")
                             ->child(static_cast<std::size_t>(i))
                             .getComponent<ItemNeedFound>();
            ASSERT_TRUE(items[i] && entries[i]);
            // i is captured by value, as the loop variable is gone by the time a report arrives.
            items[i]->SetTarget(
                i, entries[i],
                engine::Delegate<void(bool)>([this, i](bool done) { Moved(i, done); }), 1);
        }
    }
    // Called twice for each find: with false when the flight is about to start, and with true on
    // arrival.
    void Moved(int i, bool done) {
        reports.emplace_back(i, done);
        GameObject& o = items[i]->gameObject();
        if (!done) {
            // Under "Content" the object is outside the picture's RectMask2D, which would clip it
            // on the way to the strip. Keeping the world position stops it from jumping when the
            // parent changes.
            o.setParent(at("Content"), true);
            return;
        }
        // Read before anything below, since the return to the grid and InitSelf take the object
        // away from its landing place.
        arrivedAt = o.transform().position();
        arrivedRotation = o.transform().localEulerAngles().z;
        entries[i]->OnFound();
        // The parent is restored before InitSelf because the resting position is local to the
        // grid; under "Content" the same numbers would mean another place.
        o.setParent(grid, true);
        items[i]->InitSelf();
    }
    void tapItem(int i) { h.tapAt(h.targetPointOf(items[i]->gameObject())); }
    // The pause of the level shows as its canvas group no longer blocking raycasts, so touches
    // find nothing in it to hit.
    bool levelTakesTouches() const {
        return level->getComponent<glintora::UIBase>()->canvasGroup->blocksRaycasts;
    }
    std::size_t trails(int i) const {
        std::size_t n = 0;
        const GameObject& o = items[i]->gameObject();
        // rfind from position 0 tests for a prefix, so a trail whose name has something added
        // after "FireSpray" still counts. Only direct children are looked at.
        for (std::size_t c = 0; c < o.childCount(); ++c)
            n += o.child(c).name().rfind("FireSpray", 0) == 0;
        return n;
    }

    GameObject* grid = nullptr;
    ItemInFind* items[2] = {};
    ItemNeedFound* entries[2] = {};
    std::vector<std::pair<int, bool>> reports;
    Vector3 arrivedAt;
    // Starts at -1 so that the check for an upright landing, near 0, fails if no arrival was ever
    // recorded.
    float arrivedRotation = -1;
};

using Report = std::vector<std::pair<int, bool>>;

TEST_F(Owner, FirstTapReportsStartThenArrivalOnceFlyingToItsEntry) {
    // Taken before the tap, as the flight changes both the parent and the position.
    const Vector3 home = items[0]->gameObject().transform().localPosition();
    ASSERT_FALSE(entries[0]->imgFound->gameObject().activeSelf()) << "no check mark at start";
    EXPECT_EQ(items[0]->imgIcon->color, engine::Color::clear()) << "icon hidden at rest";

    tapItem(0);
    // The start is reported by the time the tap returns, while the circle is still growing.
    EXPECT_EQ(reports, (Report{{0, false}}));
    EXPECT_TRUE(items[0]->imgCircle->gameObject().activeSelf()) << "the circle grows";
    EXPECT_FALSE(items[0]->btnSelf->interactable());
    EXPECT_FALSE(levelTakesTouches()) << "the level is paused during the find";

    tapItem(1);  // during the circle: swallowed
    h.advance(0.3f);
    EXPECT_FALSE(items[0]->imgCircle->gameObject().activeSelf()) << "circle hidden for the flight";
    EXPECT_EQ(items[0]->imgIcon->color, engine::Color::white());
    EXPECT_EQ(trails(0), 1u) << "the trail is made for the first flight";
    tapItem(1);  // mid-flight: swallowed too
    // Still one report: a tap on the second object that got through would have added {1, false}.
    EXPECT_EQ(reports, (Report{{0, false}}));

    // Together with the 0.3 s above this makes 1.4 s, enough for circle and flight.
    h.advance(1.1f);
    ASSERT_EQ(reports, (Report{{0, false}, {0, true}}));
    const Vector3 target = entries[0]->iconPos();
    EXPECT_NEAR(arrivedAt.x, target.x, 0.5f);
    EXPECT_NEAR(arrivedAt.y, target.y, 0.5f);
    // item0 is laid out turned by 30 degrees, so the flight has to undo that turn.
    EXPECT_NEAR(arrivedRotation, 0, 0.01f) << "the turned object lands upright";
    EXPECT_TRUE(entries[0]->imgFound->gameObject().activeSelf());
    // At rest again, in its place, icon clear, tappable, touches back.
    EXPECT_EQ(items[0]->gameObject().parent(), grid);
    // Exact equality: the resting place is restored, not approached, so repeated finds cannot make
    // the object drift.
    EXPECT_EQ(items[0]->gameObject().transform().localPosition(), home);
    EXPECT_EQ(items[0]->imgIcon->color, engine::Color::clear());
    EXPECT_TRUE(items[0]->btnSelf->interactable());
    EXPECT_TRUE(levelTakesTouches());
    EXPECT_TRUE(items[0]->isFinish);
}

TEST_F(Owner, ASecondTapOnAFoundObjectPlaysTheCircleAndReportsNothing) {
    tapItem(0);
    h.advance(1.5f);
    ASSERT_EQ(reports.size(), 2u);

    tapItem(0);
    EXPECT_TRUE(items[0]->imgCircle->gameObject().activeSelf());
    EXPECT_FALSE(levelTakesTouches());
    // Enough for the circle but far less than a whole find, so touches being back already shows
    // that no flight followed.
    h.advance(0.4f);
    EXPECT_FALSE(items[0]->imgCircle->gameObject().activeSelf());
    EXPECT_TRUE(levelTakesTouches()) << "back at rest after the circle, no flight";
    EXPECT_EQ(items[0]->imgIcon->color, engine::Color::clear());
    // As long as a whole find, so a late report would have arrived by now.
    h.advance(1.5f);
    EXPECT_EQ(reports.size(), 2u) << "no report for a found object";
    EXPECT_EQ(trails(0), 1u) << "one trail per object, kept";

    // The other object still plays its own find.
    tapItem(1);
    // The object found earlier adds nothing here; only the second object's start and arrival are
    // appended.
    h.advance(1.5f);
    EXPECT_EQ(reports, (Report{{0, false}, {0, true}, {1, false}, {1, true}}));
}

TEST_F(Owner, StripEntryBouncesOnceFound) {
    engine::RectTransform& t = entries[1]->transform();
    // Called directly, without a tap or a flight, so the bounce is seen apart from the find
    // sequence.
    entries[1]->OnFound();
    EXPECT_TRUE(entries[1]->imgFound->gameObject().activeSelf());
    h.advance(0.5f);
    // The bounce is near its peak of 1.2 at 0.5 s and back at 1 by 1.05 s; the wider tolerance
    // here allows for the frame not falling exactly on the peak.
    EXPECT_NEAR(t.localScale().x, 1.2f, 0.02f);
    h.advance(0.55f);
    EXPECT_NEAR(t.localScale().x, 1.0f, 0.001f);
    EXPECT_TRUE(entries[1]->imgFound->gameObject().activeSelf()) << "the check mark stays";
}

}  // namespace
