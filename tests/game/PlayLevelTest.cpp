// A real find-items picture played under the real heads-up display: every
// object tapped where it is drawn, the found count, the stars and the HUD's
// bar following, a wrong tap on empty picture, and the pass screen at the
// end; a special level's screen played the same way.

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LevelScreensFixture.h"
#include "engine/ui/Image.h"
#include "game/finditems/FindItemsContent.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/UIFindItemsLevel.h"

namespace gametest {
namespace {

using glintora::FindItemsContent;

// Level 14 shows picture 18, a generated picture of ten objects.
constexpr double kLevel = 14;
constexpr const char* kScreen = "UIFindItemsLevel18";

class PlayLevel : public LevelScreensTest {
protected:
    FindItemsContent* Engine(const std::string& screen) const {
        glintora::UIBase* window = Window(screen);
        engine::GameObject* content = window ? window->gameObject().find("Content") : nullptr;
        return content ? content->getComponent<FindItemsContent>() : nullptr;
    }
    // Taps object i where the player sees it and lets its find play out.
    void Find(FindItemsContent& engine, int i) {
        engine::GameObject& item = engine.itemInFinds[static_cast<std::size_t>(i)]->gameObject();
        ASSERT_EQ(harness->hitAt(harness->targetPointOf(item)), &item)
            << "object " << i << " is the first thing under the finger";
        harness->tapAt(harness->targetPointOf(item));
        harness->advance(1.4f);
    }
};

TEST_F(PlayLevel, EveryObjectFoundWhereItIsDrawnPassesTheLevelWithThreeStars) {
    Play(kLevel);
    ASSERT_EQ(manager->curLevel, kLevel);
    glintora::UIBase* screen = Window(kScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(dynamic_cast<glintora::UIFindItemsLevel*>(screen), nullptr)
        << "the real screen class, not a fixture";
    FindItemsContent* engine = Engine(kScreen);
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(engine->Ready());
    const auto total = static_cast<int>(engine->itemInFinds.size());
    ASSERT_EQ(total, manager->curLvTotalCount) << "as many objects as the table row says";

    // A wrong tap first: a spot of the picture with no object on it.
    engine::GameObject& mask = *screen->gameObject().find("Content/mask");
    std::optional<engine::Vector2> empty;
    for (float dy = -500; dy <= 500 && !empty; dy += 50)
        for (float dx = -450; dx <= 450 && !empty; dx += 50)
            if (harness->hitAt(harness->targetPointOf(mask) + engine::Vector2{dx, dy}) == &mask)
                empty = harness->targetPointOf(mask) + engine::Vector2{dx, dy};
    ASSERT_TRUE(empty) << "no bare picture to tap";
    harness->tapAt(*empty);
    harness->step();
    EXPECT_EQ(manager->curLevelFaultsTimes, 1);
    harness->advance(1.1f);

    // Then every object, last index first; the HUD follows each find.
    for (int i = total - 1; i >= 0; --i) {
        SCOPED_TRACE("object " + std::to_string(i));
        Find(*engine, i);
        const int found = total - i;
        if (found == total)
            break;
        EXPECT_EQ(manager->curLvFoundCount, found);
        const int stars = found >= manager->curLvStarTwoCount   ? 2
                          : found >= manager->curLvStarOneCount ? 1
                                                                : 0;
        EXPECT_EQ(manager->curStarCount, stars);
        EXPECT_EQ(hud->goStars[0]->gameObject().activeSelf(), stars >= 1);
        EXPECT_EQ(hud->goStars[1]->gameObject().activeSelf(), stars >= 2);
        EXPECT_GT(hud->sldPrograss->value(), 0);
    }
    EXPECT_EQ(manager->curLvFoundCount, total);
    EXPECT_EQ(manager->curStarCount, 3);
    EXPECT_TRUE(hud->goStars[2]->gameObject().activeSelf());
    harness->step(2);
    EXPECT_TRUE(Shown("UILevelPass")) << "the pass screen opens";
    EXPECT_EQ(glintora::DataManager::Instance().playerData.UnlockHightestFindItemsLevel,
              kLevel + 1);
    const int* stars = glintora::DataManager::Instance().levelStarsConfig.Find(kLevel);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(*stars, 3);
    EXPECT_EQ(Events("CUSTOM", "PD-L[18]-F[1]", engine::Application::version()), 1)
        << "each object's find is reported once";
}

TEST_F(PlayLevel, OpeningTheLevelAgainStartsAFreshPicture) {
    Play(kLevel);
    FindItemsContent* first = Engine(kScreen);
    ASSERT_NE(first, nullptr);
    Find(*first, 0);
    ASSERT_EQ(manager->curLvFoundCount, 1);
    engine::Handle<FindItemsContent> old(first);
    ASSERT_TRUE(manager->OpenLevel(kLevel, glintora::LevelType::Normal));
    harness->step(2);
    EXPECT_FALSE(old) << "the first screen is gone";
    FindItemsContent* again = Engine(kScreen);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->foundIds.empty());
    EXPECT_EQ(again->needFoundIds.size(), again->itemInFinds.size());
    EXPECT_EQ(manager->curLvFoundCount, 0);
}

TEST_F(PlayLevel, AHintFromTheHudPointsTheOverlayAtTheFirstObject) {
    Play(kLevel, 2);
    FindItemsContent* engine = Engine(kScreen);
    ASSERT_NE(engine, nullptr);
    Find(*engine, 0);
    ASSERT_TRUE(Tap("MainCanvas/UIMain/BG/Bottom/btnTips"));
    EXPECT_EQ(Events("CUSTOM", "Hint-14-18", engine::Application::version()), 1);
    EXPECT_EQ(glintora::DataManager::Instance().playerData.TipsNum, 1);
}

// Broken copies of picture 18 under level 2's picture: a screen missing a
// part of its layout does not open (the error names the screen and the
// path); one whose objects and strip entries do not pair up opens but its
// engine plays nothing.
TEST_F(PlayLevel, ABrokenScreenIsRefusedOrPlaysNothing) {
    Play(1);
    std::ifstream in(shipped() / "Prefabs/FindItemsSamples/UIFindItemsLevel18.json");
    const auto sample = nlohmann::json::parse(in);
    const std::string name = manager->GetUILevelName(2);
    const fs::path file = content() / "Prefabs/FindItems" / (name + ".json");
    auto write = [&](const std::function<void(nlohmann::json&)>& breakIt) {
        nlohmann::json json = sample;
        json["name"] = name;
        breakIt(json);
        Write(file, json.dump());
        engine::Resources::clearCache();  // start-up read every screen once
    };
    // Content's children: the mask (the picture) and the strip, by name.
    auto child = [](nlohmann::json& o, const std::string& n) -> nlohmann::json& {
        for (auto& c : o["children"])
            if (c.value("name", "") == n)
                return c;
        throw std::runtime_error("no child " + n);
    };
    write([&](nlohmann::json& j) {
        auto& parts = child(j, "Content")["children"];
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].value("name", "") == "SrollRectFindItems")
                parts.erase(i);
    });
    engine::Status opened = manager->OpenLevel(2, glintora::LevelType::Normal);
    ASSERT_FALSE(opened) << "a screen without its strip";
    EXPECT_NE(opened.error().message.find("trsFindItemsGrid"), std::string::npos)
        << opened.error().message;
    EXPECT_NE(opened.error().message.find(name), std::string::npos) << opened.error().message;
    EXPECT_EQ(Window(name), nullptr);

    write([&](nlohmann::json& j) {
        auto& strip = child(child(child(child(j, "Content"), "SrollRectFindItems"), "Viewport"),
                            "trsFindItemsGrid");
        strip["children"].erase(strip["children"].size() - 1);  // one entry short
    });
    ASSERT_TRUE(manager->OpenLevel(2, glintora::LevelType::Normal));
    harness->step(2);
    FindItemsContent* engine = Engine(name);
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->Ready());
    harness->tapAt(harness->targetPointOf(engine->itemInFinds.front()->gameObject()));
    harness->advance(1.5f);
    EXPECT_EQ(manager->curLvFoundCount, 0) << "nothing is found on a broken screen";
}

// A special level's screen: a plain window with the picture engine (here
// picture 18's layout under the name of special screen 7).
TEST_F(PlayLevel, ASpecialScreenPlaysWithThresholdsFromItsOwnObjects) {
    std::ifstream in(shipped() / "Prefabs/FindItemsSamples/UIFindItemsLevel18.json");
    auto json = nlohmann::json::parse(in);
    json["name"] = "UISpecialLevel7";
    json["components"] = nlohmann::json::array({{{"type", "UIBase"}}});
    const fs::path file = content() / "Prefabs/SpecialLevels/UISpecialLevel7.json";
    Write(file, json.dump());
    Play(kLevel);
    ASSERT_TRUE(manager->OpenLevel(6, glintora::LevelType::Special));
    harness->step(2);
    FindItemsContent* engine = Engine("UISpecialLevel7");
    ASSERT_NE(engine, nullptr);
    const auto total = static_cast<int>(engine->itemInFinds.size());
    EXPECT_EQ(manager->curLvTotalCount, total);
    EXPECT_EQ(manager->curLvStarOneCount, (total + 1) / 2);
    for (int i = 0; i < total; ++i)
        Find(*engine, i);
    EXPECT_EQ(manager->curStarCount, 3);
    harness->step(2);
    EXPECT_TRUE(Shown("UILevelPass"));
    const int* stars = glintora::DataManager::Instance().specialLevelStarsConfig.Find(6);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(*stars, 3);
}

}  // namespace
}  // namespace gametest
