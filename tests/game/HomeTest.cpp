// The home window and its mode carousel, driven through real pointer input:
// resting positions, turns by arrow and by drag, the re-ordering after each
// turn, the organic-only card, and what each mode card opens.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "GameFixture.h"
#include "game/screens/MainScrollView.h"
#include "game/screens/UIHome.h"

namespace gametest {
namespace {

using glintora::LevelType;
using glintora::MainScrollView;

class Home : public GameTest {
protected:
    void Start(glintora::PlayerData record = {}) {
        if (record.version.empty())
            record = Returning();
        WriteReturningPlayer(record);
        StartGame();
        harness->advance(1);  // the home window's fade-in
        carousel = harness->scene().findObjectOfType<MainScrollView>();
        ASSERT_NE(carousel, nullptr);
    }
    // The cards' names in display order.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        engine::GameObject& row = carousel->contentRect->gameObject();
        for (std::size_t i = 0; i < row.childCount(); ++i)
            names.push_back(row.child(i).name());
        return names;
    }
    std::string Centre() const { return Order()[carousel->middle - 1]; }
    float ContentX() const { return carousel->contentRect->localPosition().x; }
    // Every card is at rest: the centre at full size and clear, the others
    // shrunk and dimmed.
    void ExpectAtRest() const {
        engine::GameObject& row = carousel->contentRect->gameObject();
        for (std::size_t i = 0; i < row.childCount(); ++i) {
            engine::GameObject& card = row.child(i);
            SCOPED_TRACE(card.name());
            const bool centre = static_cast<int>(i) == carousel->middle - 1;
            EXPECT_FLOAT_EQ(card.transform().localScale().x, centre ? 1.0f : 0.7f);
            EXPECT_FLOAT_EQ(card.child(0).getComponent<engine::Image>()->color.a,
                            centre ? 0.0f : 1.0f);
        }
        EXPECT_FLOAT_EQ(ContentX(), carousel->initContentPos.x);
        EXPECT_FALSE(carousel->isOndrag);
    }

    MainScrollView* carousel = nullptr;
};

// The resource's order: play in the middle, then, turning right, the stage
// list, the special levels and the brain teasers.
const std::vector<std::string> kCards{"btnSpecialMode", "btnHard", "btnEasy", "btnStageList"};

TEST_F(Home, FourCardsRestAtMinus268WithThePlayCardInTheMiddle) {
    Start();
    EXPECT_EQ(Order(), kCards);
    EXPECT_FLOAT_EQ(ContentX(), -268);
    EXPECT_EQ(Centre(), "btnEasy");
    ExpectAtRest();
    // The centre card sits on the middle of the screen.
    engine::GameObject* centre = harness->find("**/UIHome/**/btnEasy");
    ASSERT_NE(centre, nullptr);
    EXPECT_NEAR(harness->targetPointOf(*centre).x, 540, 1);
}

TEST_F(Home, ArrowsAndDragsTurnOneCardAndReorderTheRow) {
    struct Case {
        const char* name;
        // A tap on an arrow, or a drag by dx pixels on the carousel.
        const char* arrow;
        float dx;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases{
        {"right arrow", "btnRight", 0, {"btnHard", "btnEasy", "btnStageList", "btnSpecialMode"}},
        {"left arrow", "btnLeft", 0, {"btnStageList", "btnSpecialMode", "btnHard", "btnEasy"}},
        {"short drag left", nullptr, -30, {"btnHard", "btnEasy", "btnStageList", "btnSpecialMode"}},
        {"short drag right", nullptr, 30, {"btnStageList", "btnSpecialMode", "btnHard", "btnEasy"}},
        {"long drag left", nullptr, -700, {"btnHard", "btnEasy", "btnStageList", "btnSpecialMode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        if (c.arrow)
            ASSERT_TRUE(harness->tap(std::string("**/UIHome/**/") + c.arrow));
        else
            ASSERT_TRUE(harness->drag("**/UIHome/**/Carousel", {c.dx, 0}));
        harness->advance(1);
        EXPECT_EQ(Order(), c.order);
        ExpectAtRest();
        harness.reset();
        devsdk::DevSdk::uninstall();
        ResetGame();
    }
}

TEST_F(Home, ArrowPressesDuringATurnAreIgnored) {
    Start();
    ASSERT_TRUE(harness->tap("**/UIHome/**/btnRight"));
    harness->advance(0.1f);
    EXPECT_TRUE(carousel->isOndrag);
    ASSERT_TRUE(harness->tap("**/UIHome/**/btnRight"));
    ASSERT_TRUE(harness->tap("**/UIHome/**/btnLeft"));
    harness->advance(1);
    EXPECT_EQ(Centre(), "btnStageList");  // one turn to the right, no more
    ExpectAtRest();
}

TEST_F(Home, ADragThatEndsAtRestTurnsNothingAndLeavesTheArrowsWorking) {
    Start();
    engine::GameObject* view = harness->find("**/UIHome/**/Carousel");
    ASSERT_NE(view, nullptr);
    const engine::Vector2 at = harness->targetPointOf(*view);
    harness->pointerDown(at);
    harness->step();
    for (float dx : {20.0f, 40.0f, 20.0f}) {
        harness->pointerMove({at.x + dx, at.y});
        harness->step();
    }
    harness->pointerUp({at.x + 20, at.y});  // where the drag began
    harness->step();
    harness->advance(1);
    EXPECT_EQ(Order(), kCards);
    EXPECT_FALSE(carousel->isOndrag);
    ASSERT_TRUE(harness->tap("**/UIHome/**/btnRight"));
    harness->advance(1);
    EXPECT_EQ(Centre(), "btnStageList");
}

TEST_F(Home, ACardTheResourceKeepsInactiveIsShownOnlyToNonOrganicPlayers) {
    // The fifth card, the rock-paper-scissors mode, is kept inactive in the
    // shipped resource.
    auto home = nlohmann::json::parse(std::ifstream(content() / "Prefabs/UI/UIHome.json"));
    auto& cards = home["children"][1]["children"][2]["children"][0]["children"][0]["children"];
    ASSERT_EQ(cards.size(), 5u);
    ASSERT_EQ(cards[4]["name"], "btnMora");
    ASSERT_EQ(cards[4]["active"], false);

    for (bool organic : {true, false}) {
        SCOPED_TRACE(organic ? "organic" : "non-organic");
        glintora::PlayerData record = Returning();
        record.isOrganic = organic;
        Start(record);
        const auto order = Order();
        if (organic) {
            EXPECT_EQ(order, kCards);
            EXPECT_FLOAT_EQ(ContentX(), -268);
            // Taken out of the row, to the carousel's parent, still hidden.
            engine::GameObject* fifth = carousel->gameObject().parent()->find("btnMora");
            ASSERT_NE(fifth, nullptr);
            EXPECT_FALSE(fifth->activeSelf());
        } else {
            EXPECT_EQ(order.size(), 5u);
            EXPECT_EQ(order.back(), "btnMora");
            EXPECT_FLOAT_EQ(ContentX(), 0);
            EXPECT_TRUE(harness->find("**/UIHome/**/btnMora")->activeInHierarchy());
        }
        ExpectAtRest();
        harness.reset();
        devsdk::DevSdk::uninstall();
        ResetGame();
    }
}

TEST_F(Home, PlayOpensTheHighestUnlockedLevelWithTheHudAndReportsLevelZeroOnce) {
    glintora::PlayerData record = Returning();
    record.UnlockHightestFindItemsLevel = 2;  // picture 11
    record.PassHighestLevel = 0;
    Start(record);
    EXPECT_EQ(harness->find("**/UIHome/**/txtLevel")->getComponent<engine::Text>()->text,
              "Level 2");
    ASSERT_TRUE(harness->tap("**/UIHome/**/btnEasy"));
    harness->advance(1.5f);  // the home window's 1 s fade-out, then play
    EXPECT_FALSE(Shown("UIHome"));
    EXPECT_EQ(manager->curLevel, 2);
    EXPECT_EQ(manager->curLevelType, LevelType::Normal);
    EXPECT_TRUE(Shown("UIFindItemsLevel11"));
    EXPECT_TRUE(Shown("UIMain"));
    EXPECT_EQ(Events("LEVEL", "0", "PASS"), 1);
}

TEST_F(Home, EachPickerCardOpensTheStageListOfItsKind) {
    // Side cards are pressable too; the special levels card is off screen
    // until the carousel has turned once to the right.
    const std::vector<std::tuple<const char*, LevelType, bool>> cases{
        {"btnStageList", LevelType::Normal, false},
        {"btnSpecialMode", LevelType::Special, true},
        {"btnHard", LevelType::Strengthen, false},
    };
    for (const auto& [card, type, turn] : cases) {
        SCOPED_TRACE(card);
        Start();
        if (turn) {
            ASSERT_TRUE(harness->tap("**/UIHome/**/btnRight"));
            harness->advance(1);
        }
        manager->curLevelType =
            type == LevelType::Normal ? LevelType::Strengthen : LevelType::Normal;
        ASSERT_TRUE(harness->tap(std::string("**/UIHome/**/") + card));
        harness->advance(1.5f);  // the home window's fade-out, then the list
        EXPECT_FALSE(Shown("UIHome"));
        EXPECT_TRUE(Shown("UIStageList"));
        EXPECT_EQ(manager->curLevelType, type);
        harness.reset();
        devsdk::DevSdk::uninstall();
        ResetGame();
    }
}

}  // namespace
}  // namespace gametest
