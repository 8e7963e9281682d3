// The picture engine (FindItemsContent) played through real touches on a
// level screen opened as the current level: finds and their stars, wrong
// taps told from pans and pinches, the strip following the slot, the hint,
// the tutorial, and touches while a find plays.

#include <functional>
#include <string>
#include <vector>

#include "FindItemsFixture.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/core/EventName.h"
#include "game/finditems/FindItemsContent.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/finditems/UIFindItemsLevel.h"
#include "game/shell/IGuideSteps.h"
#include "game/shell/ILevelTips.h"
#include "game/shell/UIBase.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using glintora::EventManager;
using glintora::EventName;

// Stand-ins for the hint overlay and the tutorial window: they record what
// the level asks of them.
class FixtureLevelTips : public glintora::UIBase, public glintora::ILevelTips {
    ENGINE_COMPONENT(FixtureLevelTips)
public:
    void SetTarget(engine::Image* target) override { targets.push_back(target); }
    std::vector<engine::Image*> targets;
};

class FixtureGuide : public glintora::UIBase, public glintora::IGuideSteps {
    ENGINE_COMPONENT(FixtureGuide)
public:
    void GuideStepTwo(engine::Image* target, engine::Delegate<void()> callback) override {
        steps.push_back("two");
        stepTwoTarget = target;
        next = std::move(callback);
    }
    void GuideStepThree(engine::Image* target) override {
        steps.push_back("three");
        stepThreeTarget = target;
    }
    void GuideStepFour(engine::Image*, engine::Delegate<void()>) override {
        steps.push_back("four");
    }
    void GuideStepFive(engine::Image*, Vector3, Vector3, engine::Delegate<void()>) override {
        steps.push_back("five");
    }
    void GuideStepEnd() override { steps.push_back("end"); }
    std::vector<std::string> steps;
    engine::Image* stepTwoTarget = nullptr;
    engine::Image* stepThreeTarget = nullptr;
    engine::Delegate<void()> next;
};

class Engine : public finditemstest::FindItemsTest {
protected:
    static constexpr float kFind = 1.4f;  // circle and flight, with a frame to spare

    void SetUp() override {
        engine::ComponentRegistry::add<FixtureLevelTips>();
        engine::ComponentRegistry::add<FixtureGuide>();
        engine::Application::setDataDirectory(dir.path() / "data");
        EventManager::AddEvent(EventName::FoundItem,
                               EventManager::Callback([this] { foundEvents.push_back(Stars()); }));
        std::filesystem::create_directories(dir.path() / "data");
        Build(true, guideDone);
        content = at("Content")->getComponent<glintora::FindItemsContent>();
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(content->Ready());
        SetThresholds(2, 3, 8);
    }
    void TearDown() override {
        FindItemsTest::TearDown();
        engine::Application::resetDataDirectory();
    }
    void writeWindows() override {
        write(
            "Prefabs/UI/UILevelTips.json",
            R"({"name": "UILevelTips", "rect": {"stretch": true}, "components": [{"type": "FixtureLevelTips"}]})");
        write(
            "Prefabs/UI/UIGuide.json",
            R"({"name": "UIGuide", "rect": {"stretch": true}, "components": [{"type": "FixtureGuide"}]})");
    }

    void SetThresholds(float one, float two, float total) {
        manager->curLvStarOneCount = one;
        manager->curLvStarTwoCount = two;
        manager->curLvTotalCount = total;
        manager->curLvFoundCount = 0;
        manager->curStarCount = 0;
    }
    int Stars() const { return manager->curStarCount; }

    glintora::ItemInFind& item(int i) const {
        return *content->itemInFinds[static_cast<std::size_t>(i)];
    }
    glintora::ItemNeedFound& entry(int i) const {
        return *content->itemNeedFounds[static_cast<std::size_t>(i)];
    }
    Vector2 pointOf(int i) const { return h.targetPointOf(item(i).gameObject()); }
    // Empty picture: the viewport's centre lies between the objects.
    Vector2 emptySpot() const { return h.targetPointOf(*at("Content/mask")); }
    void tapItem(int i) { h.tapAt(pointOf(i)); }
    void find(int i) {
        tapItem(i);
        h.advance(kFind);
    }
    bool levelTakesTouches() const {
        return level->getComponent<glintora::UIBase>()->canvasGroup->blocksRaycasts;
    }
    int faults() const { return manager->curLevelFaultsTimes; }
    // A one-finger drag through `path` (target pixels), finger 1.
    void pan(const std::vector<Vector2>& path) {
        h.pointerDown(path.front(), 1);
        h.step();
        for (std::size_t k = 1; k + 1 < path.size(); ++k) {
            h.pointerMove(path[k], 1);
            h.step();
        }
        h.pointerMove(path.back(), 1);
        h.step();
        h.pointerUp(path.back(), 1);
        h.step();
    }
    FixtureGuide* guide() const {
        auto it = manager->uis.find("UIGuide");
        return it == manager->uis.end() ? nullptr : dynamic_cast<FixtureGuide*>(it->second.get());
    }

    bool guideDone = true;
    glintora::FindItemsContent* content = nullptr;
    std::vector<int> foundEvents;  // the star count each FoundItem saw
};

TEST_F(Engine, ScreenPairsEachObjectWithItsEntryAndFindsFlyThere) {
    auto* screen = level->getComponent<glintora::UIFindItemsLevel>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->trsItemInFindGrid.get(), content->trsItemInFindGrid.get());
    EXPECT_EQ(screen->trsFindItemsGrid.get(), content->trsFindItemsGrid.get());
    ASSERT_EQ(content->itemInFinds.size(), 8u);
    EXPECT_EQ(content->needFoundIds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(item(i).id, i);
        EXPECT_EQ(item(i).targetItem.get(), &entry(i));
    }

    tapItem(2);
    h.step(3);
    EXPECT_EQ(item(2).gameObject().parent(), at("Content")) << "flies above the picture's mask";
    h.advance(kFind);
    EXPECT_EQ(content->foundIds, std::vector<int>{2});
    EXPECT_EQ(content->needFoundIds, (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(manager->curLvFoundCount, 1);
    EXPECT_TRUE(entry(2).imgFound->gameObject().activeSelf()) << "its entry is checked";
    EXPECT_EQ(item(2).gameObject().parent(), &content->trsItemInFindGrid->gameObject());
    EXPECT_EQ(&content->trsItemInFindGrid->gameObject().child(2), &item(2).gameObject())
        << "back at its own index";
    EXPECT_TRUE(levelTakesTouches());
    EXPECT_FALSE(entry(3).imgFound->gameObject().activeSelf());
}

// Stars change only when the found count equals a threshold.
struct StarCase {
    float one, two;
    std::vector<int> stars;  // after each of the eight finds
};

class Stars : public Engine, public testing::WithParamInterface<StarCase> {};

TEST_P(Stars, AtTheExactThresholdsAndThreeWithThePass) {
    const StarCase& c = GetParam();
    SetThresholds(c.one, c.two, 8);
    std::vector<int> seen;
    for (int i : {5, 0, 7, 2, 1, 6, 3, 4}) {
        find(i);
        seen.push_back(Engine::Stars());
    }
    EXPECT_EQ(seen, c.stars);
    // Each FoundItem sees the stars of its count; the third comes with the pass.
    std::vector<int> atEvents(c.stars.begin(), c.stars.end() - 1);
    atEvents.push_back(c.stars[6]);
    EXPECT_EQ(foundEvents, atEvents);
    EXPECT_EQ(manager->curLvFoundCount, 8);
    EXPECT_FALSE(levelTakesTouches()) << "a passed level stays paused";
    const int* stored = glintora::DataManager::Instance().levelStarsConfig.Find(kLevel);
    ASSERT_NE(stored, nullptr) << "the pass is recorded";
    EXPECT_EQ(*stored, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, Stars,
    testing::Values(StarCase{2, 3, {0, 1, 2, 2, 2, 2, 2, 3}},
                    StarCase{3, 3, {0, 0, 2, 2, 2, 2, 2, 3}},     // equal: straight to two
                    StarCase{1, 2.5f, {1, 1, 1, 1, 1, 1, 1, 3}},  // never reached exactly
                    StarCase{6, 7, {0, 0, 0, 0, 0, 1, 2, 3}}));

TEST_F(Engine, ATapOnEmptyPictureIsAWrongTapAndAPanIsNot) {
    const Vector2 c = emptySpot();
    h.tapAt(c);
    h.step();
    EXPECT_EQ(faults(), 1) << "a plain tap on the picture";
    ASSERT_TRUE(manager->imgWrong);
    EXPECT_TRUE(manager->imgWrong->gameObject().activeSelf()) << "the wrong mark shows";
    h.advance(1.1f);

    // A pan that ends away from where its drag began is no tap.
    pan({c, c + Vector2{40, 0}, c + Vector2{120, 30}, c + Vector2{200, 60}});
    EXPECT_EQ(faults(), 1);
    // Nor one that comes back near, but not exactly to, its drag's start.
    pan({c, c + Vector2{60, 0}, c + Vector2{120, 0}, c + Vector2{61, 0}});
    EXPECT_EQ(faults(), 1);
    // One that ends exactly where its drag began is judged as a tap.
    pan({c, c + Vector2{60, 0}, c + Vector2{120, 0}, c + Vector2{60, 0}});
    EXPECT_EQ(faults(), 2);
    h.advance(1.1f);
    EXPECT_TRUE(levelTakesTouches()) << "the wrong mark's pause has ended";
}

// A pan that begins on a findable object moves the picture (the object's
// drag goes to the picture), but its finger lifts over the object, so the
// picture never hears its end: the next plain tap on the picture is still
// judged as a tap, not as the end of that pan.
TEST_F(Engine, APanThatBeganOnAnObjectLeavesTheNextTapJudged) {
    const Vector2 from = pointOf(0);
    pan({from, from + Vector2{60, 0}, from + Vector2{120, 20}, from + Vector2{160, 40}});
    EXPECT_EQ(faults(), 0) << "the pan itself is no tap";
    EXPECT_EQ(content->foundIds.size(), 0u) << "nor a find";
    h.advance(kFind);
    h.tapAt(emptySpot());
    h.step();
    EXPECT_EQ(faults(), 1) << "the tap after it is a wrong tap";
}

TEST_F(Engine, NoFingerOfATwoFingerGestureIsJudged) {
    const Vector2 c = emptySpot();
    // Both fingers down, spread (a pinch), then lifted one after the other.
    h.pointerDown(c + Vector2{-100, 0}, 1);
    h.pointerDown(c + Vector2{100, 0}, 2);
    h.step();
    h.pointerMove(c + Vector2{-150, 0}, 1);
    h.pointerMove(c + Vector2{150, 0}, 2);
    h.step();
    EXPECT_TRUE(content->isScaleChange);
    h.pointerUp(c + Vector2{150, 0}, 2);  // the frame after two fingers were down
    h.step();
    EXPECT_EQ(faults(), 0);
    EXPECT_FALSE(content->isScaleChange);
    h.step(3);
    h.pointerUp(c + Vector2{-150, 0}, 1);  // the last finger, a while later
    h.step();
    EXPECT_EQ(faults(), 0) << "the end of a pinch is no wrong tap";

    // Two fingers down and up at once, without moving.
    h.pointerDown(c + Vector2{-50, 0}, 3);
    h.pointerDown(c + Vector2{50, 0}, 4);
    h.step();
    h.pointerUp(c + Vector2{-50, 0}, 3);
    h.pointerUp(c + Vector2{50, 0}, 4);
    h.step();
    EXPECT_EQ(faults(), 0);

    // The next gesture is judged again.
    h.tapAt(c);
    h.step();
    EXPECT_EQ(faults(), 1);
}

TEST_F(Engine, TheStripMovesOnlyForASlotOutsideHalfTheScreen) {
    engine::RectTransform& strip = *content->trsFindItemsGrid;
    const float rest = strip.position().x;
    // Slot 5 lies 525 right of the centre, within half the screen's 1080.
    ASSERT_LE(entry(5).iconPos().x, 540);
    find(5);
    EXPECT_FLOAT_EQ(strip.position().x, rest) << "a slot in view does not move the strip";

    // Slot 7 lies at 905: the strip brings it into view before the flight.
    ASSERT_GT(entry(7).iconPos().x, 540);
    tapItem(7);
    h.advance(0.25f);
    EXPECT_LT(strip.position().x, rest);
    const float slot = entry(7).iconPos().x;
    EXPECT_LE(slot + 80, 540) << "the whole slot is on the screen";
    engine::Vector3 corners[4], view[4];
    strip.getWorldCorners(corners);
    strip.gameObject().parent()->transform().getWorldCorners(view);
    EXPECT_GE(corners[3].x, view[3].x - 0.5f) << "no gap after the strip's right end";
    h.advance(kFind);
    EXPECT_EQ(content->foundIds.back(), 7);

    // Back to slot 0, now off the screen to the left.
    ASSERT_LT(entry(0).iconPos().x, -540);
    find(0);
    EXPECT_GE(entry(0).iconPos().x - 80, -540);
}

TEST_F(Engine, TheFlightLandsOnItsSlotWhereverTheStripWent) {
    Vector3 landed;
    bool seen = false;
    const engine::Delegate<void(bool)> engineCallback = item(6).MoveComplete;
    item(6).MoveComplete = engine::Delegate<void(bool)>([&, engineCallback](bool done) {
        if (done && !seen) {
            landed = item(6).transform().position();
            seen = true;
        }
        engineCallback(done);
    });
    ASSERT_GT(entry(6).iconPos().x, 540) << "a slot the strip must bring into view";
    tapItem(6);
    h.advance(kFind);
    ASSERT_TRUE(seen);
    EXPECT_NEAR(landed.x, entry(6).iconPos().x, 1);
    EXPECT_NEAR(landed.y, entry(6).iconPos().y, 1);
}

TEST_F(Engine, TheHintPointsAtTheLowestIndexStillToFind) {
    ASSERT_TRUE(EventManager::DispatchEvent(EventName::FindItemsTips));
    auto* tips = dynamic_cast<FixtureLevelTips*>(manager->uis["UILevelTips"].get());
    ASSERT_NE(tips, nullptr) << "fetched from the window manager on the first hint";
    ASSERT_EQ(tips->targets.size(), 1u);
    EXPECT_EQ(tips->targets[0], item(0).imgSelf.get());

    for (int i : {3, 0, 1})
        find(i);
    EXPECT_FALSE(tips->gameObject().activeSelf()) << "a tap on an object closes the hint";
    ASSERT_TRUE(EventManager::DispatchEvent(EventName::FindItemsTips));
    EXPECT_TRUE(tips->gameObject().activeSelf()) << "the same window, shown again";
    ASSERT_EQ(tips->targets.size(), 2u);
    EXPECT_EQ(tips->targets[1], item(2).imgSelf.get());
    EXPECT_EQ(manager->uis["UILevelTips"].get(), tips);
}

TEST_F(Engine, ASecondTapOnAFoundObjectCountsNothing) {
    find(1);
    const auto found = content->foundIds;
    const int stars = Stars();
    find(1);
    EXPECT_EQ(content->foundIds, found);
    EXPECT_EQ(manager->curLvFoundCount, 1);
    EXPECT_EQ(Stars(), stars);
    EXPECT_EQ(faults(), 0) << "no wrong mark either";
    EXPECT_EQ(foundEvents.size(), 1u);
    EXPECT_TRUE(levelTakesTouches());
}

TEST_F(Engine, TouchesDuringAFindChangeNothing) {
    engine::RectTransform& picture = *content->_t;
    tapItem(4);
    h.step(2);
    ASSERT_FALSE(levelTakesTouches());
    // Another object, empty picture and a pinch, all while the find plays.
    tapItem(5);
    h.step();
    h.tapAt(emptySpot());
    h.step();
    const Vector2 c = emptySpot();
    h.pointerDown(c + Vector2{-100, 0}, 1);
    h.pointerDown(c + Vector2{100, 0}, 2);
    h.step();
    h.pointerMove(c + Vector2{-250, 0}, 1);
    h.pointerMove(c + Vector2{250, 0}, 2);
    h.step();
    EXPECT_FLOAT_EQ(picture.localScale().x, 1) << "no pinch while the level is paused";
    h.pointerUp(c + Vector2{-250, 0}, 1);
    h.pointerUp(c + Vector2{250, 0}, 2);
    h.advance(kFind);
    EXPECT_EQ(content->foundIds, std::vector<int>{4});
    EXPECT_EQ(faults(), 0);
    EXPECT_FALSE(item(5).isFinish);
    EXPECT_TRUE(levelTakesTouches());
}

// A player who has not finished the tutorial.
class Tutorial : public Engine {
protected:
    void SetUp() override {
        guideDone = false;
        Engine::SetUp();
    }
};

TEST_F(Tutorial, ZoomsTwiceThenSpotlightsTheFirstEntryAndObject) {
    FixtureGuide* g = guide();
    ASSERT_NE(g, nullptr) << "a player new to the game gets the tutorial";
    EXPECT_TRUE(manager->GetUIActive("UIGuide"));
    ASSERT_TRUE(EventManager::DispatchEvent(EventName::GuideBgScale));
    engine::RectTransform& picture = *content->_t;
    h.advance(1.0f);
    EXPECT_NEAR(picture.localScale().x, 3, 0.1);
    h.advance(1.0f);
    EXPECT_NEAR(picture.localScale().x, 1, 0.1);
    h.advance(1.0f);
    EXPECT_NEAR(picture.localScale().x, 3, 0.1);
    EXPECT_TRUE(g->steps.empty()) << "what to find waits for the zoom (and the pinch caption)";
    h.advance(1.05f);
    EXPECT_NEAR(picture.localScale().x, 1, 0.01);
    ASSERT_EQ(g->steps, std::vector<std::string>{"two"});
    EXPECT_EQ(g->stepTwoTarget, entry(0).imgIcon.get()) << "the icon, not its check mark";
    g->next();
    EXPECT_EQ(g->steps, (std::vector<std::string>{"two", "three"}));
    EXPECT_EQ(g->stepThreeTarget, item(0).imgSelf.get());
}

TEST_F(Tutorial, EndsWithTheFirstTapBeforeTheObjectArrives) {
    ASSERT_NE(guide(), nullptr);
    tapItem(3);
    h.step(2);
    EXPECT_TRUE(content->foundIds.empty()) << "still flying";
    h.step();  // the window goes at the end of the frame
    EXPECT_EQ(guide(), nullptr) << "the tutorial window is gone";
    EXPECT_TRUE(glintora::DataManager::Instance().playerData.IsFinishGuide);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "PlayerData.txt")) << "and saved";
}

}  // namespace
