// The solver bot: plays every find-items picture and every special screen
// of the shipped content through the real game (its scene, menus, HUD and
// input path), as a player would: it zooms in with a pinch, makes one wrong
// tap on empty picture and checks the mark and the fault count, then for
// each object still to find pans the picture until the object is in view,
// taps it where it is drawn and checks the found count, the stars at each
// threshold, the HUD's star marks and the strip's check mark, and at the
// end the pass screen and the stored stars. One test per screen.
//
// Before the final pictures exist, the sample pictures stand in as the
// screens of their numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "devsdk/DevSdk.h"
#include "devsdk/SkipPresenter.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/platform/Locale.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/FindItemsConfig.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"
#include "game/core/Tool.h"
#include "game/finditems/FindItemsComponents.h"
#include "game/finditems/FindItemsContent.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UIMain.h"
#include "game/shell/UIManager.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using glintora::FindItemsContent;
using glintora::LevelType;

fs::path Shipped() {
    const char* src = std::getenv("GLINTORA_SOURCE_DIR");
    return fs::path(src ? src : GLINTORA_TEST_SOURCE_DIR) / "content";
}

struct Screen {
    std::string folder;  // "FindItems" or "SpecialLevels"
    std::string name;    // "UIFindItemsLevel18"
    fs::path file;
};

// Every screen on hand, by its file; samples only where no final picture
// of that number exists.
std::vector<Screen> Screens() {
    std::vector<Screen> out;
    auto add = [&](const std::string& folder, const fs::path& dir) {
        if (!fs::is_directory(dir))
            return;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json")
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const std::string name = f.stem().string();
            const bool known = std::any_of(out.begin(), out.end(), [&](const Screen& s) {
                return s.folder == folder && s.name == name;
            });
            if (!known)
                out.push_back({folder, name, f});
        }
    };
    add("FindItems", Shipped() / "Prefabs/FindItems");
    add("FindItems", Shipped() / "Prefabs/FindItemsSamples");
    add("SpecialLevels", Shipped() / "Prefabs/SpecialLevels");
    return out;
}

// Test names and failures show the screen's name, not its bytes.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.folder << "/" << s.name;
}

double NumberOf(const std::string& name, const std::string& prefix) {
    return std::stod(name.substr(prefix.size()));
}

class SolverBot : public testing::Test {
protected:
    void SetUp() override { BuildContent(""); }
    // The shipped content with every find-items screen where the game looks
    // for them, and the special screen `special` (if any).
    void BuildContent(const std::string& special) {
        engine::Log::setConsoleLevel(std::nullopt);
        glintora::RegisterScreenComponents();
        glintora::RegisterFindItemsComponents();
        const fs::path root = content.path() / "content";
        fs::create_directories(root / "Prefabs");
        for (const auto& e : fs::directory_iterator(Shipped()))
            if (e.path().filename() != "Prefabs")
                fs::create_directory_symlink(e.path(), root / e.path().filename());
        for (const auto& e : fs::directory_iterator(Shipped() / "Prefabs")) {
            const std::string n = e.path().filename().string();
            if (n != "FindItems" && n != "SpecialLevels")
                fs::create_symlink(e.path(), root / "Prefabs" / n);
        }
        for (const Screen& other : Screens()) {
            // Every find-items screen (the level map lists them), and this one special screen.
            if (other.folder == "FindItems" || other.name == special) {
                fs::create_directories(root / "Prefabs" / other.folder);
                const fs::path link = root / "Prefabs" / other.folder / (other.name + ".json");
                if (!fs::exists(link))
                    fs::create_symlink(other.file, link);
            }
        }
        engine::Resources::setRoot(root);
    }
    void TearDown() override {
        harness.reset();
        devsdk::DevSdk::uninstall();
        engine::Resources::setRoot({});
        engine::Locale::resetOverride();
    }

    // A returning player whose newest level is `level`, the game started.
    void Start(double unlocked) {
        harness = std::make_unique<gametest::GameHarness>(1080, 1920);
        glintora::PlayerData record;
        record.version = engine::Application::version();
        record.isFirstLogin = false;
        record.IsFinishGuide = true;
        record.UnlockHightestFindItemsLevel = unlocked;
        using glintora::DataPath;
        using glintora::Tool;
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record));
        // The level map and the star files a returning player has.
        glintora::Dictionary<double, double> levels;
        glintora::Dictionary<double, int> stars, special, strengthen;
        for (const auto& [key, row] : glintora::FindItemsConfig::list()) {
            levels.Set(key, row.Level);
            stars.Set(key, 0);
        }
        for (const auto& [key, row] : glintora::SpecialLevelConfig::list())
            special.Set(key, 0);
        for (const auto& [key, row] : glintora::StrengthenConfig::list())
            strengthen.Set(key, 0);
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(DataPath::LevelConfigFilePath(), levels));
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(DataPath::LevelStarConfigFilePath(), stars));
        ASSERT_TRUE(
            Tool::UniversalSaveDataByBF(DataPath::SpecialLevelStarsConfigFilePath(), special));
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(DataPath::StrengthenLevelStarsConfigFilePath(),
                                                strengthen));
        ASSERT_TRUE(
            Tool::UniversalSaveDataByBF(DataPath::TipsLevelFilePath(), glintora::List<double>{3}));
        engine::Locale::setOverride("en-US");
        devsdk::Settings settings;
        settings.initDelayMs = 0;
        auto sdk = devsdk::DevSdk::install(settings, harness->dataDir(),
                                           std::make_shared<devsdk::SkipPresenter>(true, true));
        ASSERT_TRUE(sdk.ok()) << sdk.error().message;
        auto loaded = engine::Resources::loadScene("Scenes/Game", harness->scene());
        ASSERT_TRUE(loaded) << loaded.error().message;
        harness->step();
        manager = glintora::UIManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    FindItemsContent* Engine(const std::string& screen) const {
        auto it = manager->uis.find(screen);
        if (it == manager->uis.end() || !it->second)
            return nullptr;
        GameObject* c = it->second->gameObject().find("Content");
        return c ? c->getComponent<FindItemsContent>() : nullptr;
    }

    // World rect (min, max) of an object.
    static void Bounds(const GameObject& o, Vector2& lo, Vector2& hi) {
        Vector3 c[4];
        o.transform().getWorldCorners(c);
        lo = {std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
              std::min({c[0].y, c[1].y, c[2].y, c[3].y})};
        hi = {std::max({c[0].x, c[1].x, c[2].x, c[3].x}),
              std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
    }
    // Whether the object's centre lies in the viewport, away from its edges.
    bool InView(const GameObject& item, const GameObject& mask) const {
        Vector2 lo, hi, mlo, mhi;
        Bounds(item, lo, hi);
        Bounds(mask, mlo, mhi);
        const Vector2 c = (lo + hi) * 0.5f;
        const float margin = 60;
        return c.x > mlo.x + margin && c.x < mhi.x - margin && c.y > mlo.y + margin &&
               c.y < mhi.y - margin;
    }
    // A one-finger drag by `delta` target pixels from `from`, held still
    // before lifting so the picture does not coast on.
    void Pan(Vector2 from, Vector2 delta) {
        harness->pointerDown(from, 1);
        harness->step();
        const int moves = 8;
        for (int k = 1; k <= moves; ++k) {
            harness->pointerMove(from + delta * (static_cast<float>(k) / moves), 1);
            harness->step();
        }
        harness->step(6);
        harness->pointerUp(from + delta, 1);
        harness->step(2);
    }
    // Two fingers on `centre` spread from `from` to `to` apart (target px).
    void Pinch(Vector2 centre, float from, float to) {
        const Vector2 dx{1, 0};
        harness->pointerDown(centre - dx * (from / 2), 1);
        harness->pointerDown(centre + dx * (from / 2), 2);
        harness->step();
        for (int k = 1; k <= 10; ++k) {
            const float d = from + (to - from) * static_cast<float>(k) / 10;
            harness->pointerMove(centre - dx * (d / 2), 1);
            harness->pointerMove(centre + dx * (d / 2), 2);
            harness->step();
        }
        harness->pointerUp(centre - dx * (to / 2), 1);
        harness->pointerUp(centre + dx * (to / 2), 2);
        harness->step(2);
    }
    // A point of the viewport where a tap hits the bare picture.
    std::optional<Vector2> EmptySpot(GameObject& mask) const {
        const Vector2 c = harness->targetPointOf(mask);
        for (float dy = -500; dy <= 500; dy += 50)
            for (float dx = -450; dx <= 450; dx += 50)
                if (harness->hitAt(c + Vector2{dx, dy}) == &mask)
                    return c + Vector2{dx, dy};
        return std::nullopt;
    }

    void Play(const std::string& screenName) {
        FindItemsContent* engine = Engine(screenName);
        ASSERT_NE(engine, nullptr) << screenName << " has no picture engine";
        ASSERT_TRUE(engine->Ready());
        GameObject& mask = engine->rectMask->gameObject();
        const int total = static_cast<int>(engine->itemInFinds.size());
        ASSERT_EQ(total, manager->curLvTotalCount) << "objects against the level's count";
        auto hud = manager->GetUIComponent<glintora::UIMain>("UIMain", false);
        ASSERT_TRUE(hud);

        // Zoom in to 2x about the viewport's centre.
        Pinch(harness->targetPointOf(mask), 300, 600);
        EXPECT_NEAR(engine->_t->localScale().x, 2, 0.05) << "the pinch zooms";

        // One wrong tap.
        const std::optional<Vector2> empty = EmptySpot(mask);
        ASSERT_TRUE(empty) << "no bare picture to tap";
        harness->tapAt(*empty);
        harness->step();
        EXPECT_EQ(manager->curLevelFaultsTimes, 1) << "the wrong tap is counted";
        ASSERT_TRUE(manager->imgWrong);
        EXPECT_TRUE(manager->imgWrong->gameObject().activeInHierarchy()) << "and marked";
        harness->advance(1.1f);

        int found = 0, pans = 0;
        while (!engine->needFoundIds.empty()) {
            const int i = engine->needFoundIds.back();  // from the last, so the strip must move
            SCOPED_TRACE("object " + std::to_string(i));
            GameObject& item = engine->itemInFinds[static_cast<std::size_t>(i)]->gameObject();
            for (int tries = 0; tries < 4 && !InView(item, mask); ++tries, ++pans)
                Pan(harness->targetPointOf(mask),
                    harness->targetPointOf(mask) - harness->targetPointOf(item));
            ASSERT_TRUE(InView(item, mask)) << "cannot pan the object into view";
            const Vector2 at = harness->targetPointOf(item);
            ASSERT_EQ(harness->hitAt(at), &item) << "something else takes the tap on the object";
            harness->tapAt(at);
            ASSERT_TRUE(harness->advanceUntil(
                [&] { return static_cast<int>(engine->foundIds.size()) > found; }, 3))
                << "the find never ended";
            ++found;
            harness->step();
            EXPECT_EQ(manager->curLvFoundCount, found);
            const auto& entry = *engine->itemNeedFounds[static_cast<std::size_t>(i)];
            EXPECT_TRUE(entry.imgFound->gameObject().activeSelf()) << "the strip's check mark";
            EXPECT_LE(std::abs(entry.iconPos().x), 540) << "the slot is on the screen";
            if (found < total) {
                const int stars = found >= manager->curLvStarTwoCount   ? 2
                                  : found >= manager->curLvStarOneCount ? 1
                                                                        : 0;
                EXPECT_EQ(manager->curStarCount, stars);
                EXPECT_EQ(hud.value()->goStars[0]->gameObject().activeSelf(), stars >= 1);
                EXPECT_EQ(hud.value()->goStars[1]->gameObject().activeSelf(), stars >= 2);
            }
            harness->advance(0.1f);
        }
        EXPECT_GT(pans, 0) << "at 2x some objects lie outside the viewport";
        EXPECT_EQ(manager->curStarCount, 3);
        EXPECT_EQ(manager->curLevelFaultsTimes, 1);
        harness->step(2);
        EXPECT_TRUE(manager->GetUIActive("UILevelPass") || manager->GetUIActive("UIStageList"))
            << "the pass screen opens";
    }

    // The pass screen's "next" button that shows.
    bool PressNext() {
        for (const char* path : {"UILevelPass/**/btnNext1", "UILevelPass/**/btnNext"}) {
            GameObject* next = harness->find(path);
            if (next && next->activeInHierarchy())
                return harness->tap(path);
        }
        return false;
    }

    testsupport::TempDir content;
    std::unique_ptr<gametest::GameHarness> harness;
    glintora::UIManager* manager = nullptr;
};

class Solver : public SolverBot, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { BuildContent(GetParam().name); }
};

// The first levels one after the other through the real menus: the home
// window's play button, then each pass screen's "next" (with its
// interstitial advert), as long as the levels' pictures are on hand (at
// most the first 20).
TEST_F(SolverBot, PlaysTheFirstLevelsInARowThroughThePassScreen) {
    Start(1);
    const auto& levels = glintora::DataManager::Instance().levelConfigs;
    auto onHand = [&](double level) {
        const double* picture = levels.Find(level);
        return picture && engine::Resources::findFile(glintora::DataPath::FindItemsLevelPath +
                                                          glintora::DataPath::UIFindItemsLevel +
                                                          engine::toDotNetString(*picture),
                                                      {".json"});
    };
    double first = 0;
    for (double level = 1; level <= 20 && first == 0; ++level)
        if (onHand(level))
            first = level;
    if (first == 0)
        GTEST_SKIP() << "no picture of the first 20 levels on hand";
    harness.reset();
    devsdk::DevSdk::uninstall();
    Start(first);
    ASSERT_TRUE(harness->tap("UIHome/**/btnEasy"));
    harness->advance(1.5f);
    int played = 0;
    for (double level = first; level <= 20 && onHand(level); ++level) {
        SCOPED_TRACE("level " + engine::toDotNetString(level));
        ASSERT_EQ(manager->curLevel, level);
        manager->curLevelFaultsTimes = 0;
        Play(manager->GetUILevelName(level));
        ++played;
        if (level == 20 || !onHand(level + 1))
            break;
        ASSERT_TRUE(PressNext()) << "no next button on the pass screen";
        // The interstitial (answered at once), then the next level opens.
        ASSERT_TRUE(harness->advanceUntil([&] { return manager->curLevel == level + 1; }, 6));
        harness->advance(1);
    }
    EXPECT_GE(played, 2) << "two levels at least, one reached from the pass screen";
    EXPECT_EQ(glintora::DataManager::Instance().playerData.UnlockHightestFindItemsLevel,
              first + played);
}

TEST_P(Solver, PlaysTheScreenToTheEnd) {
    const Screen& s = GetParam();
    if (s.folder == "FindItems") {
        const double picture = NumberOf(s.name, glintora::DataPath::UIFindItemsLevel);
        // The level that shows this picture, from the level map start-up builds.
        Start(1);
        double level = 0;
        for (const auto& [key, p] : glintora::DataManager::Instance().levelConfigs)
            if (p == picture)
                level = key;
        ASSERT_GT(level, 0) << "no level shows picture " << picture;
        // Again as a player whose newest level it is, entered from the home window.
        harness.reset();
        devsdk::DevSdk::uninstall();
        Start(level);
        ASSERT_TRUE(harness->tap("UIHome/**/btnEasy"));
        harness->advance(1.5f);
        ASSERT_EQ(manager->curLevel, level);
        Play(s.name);
        const int* stars = glintora::DataManager::Instance().levelStarsConfig.Find(level);
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(*stars, 3);
    } else {
        const double number = NumberOf(s.name, glintora::DataPath::UISpecialLevel);
        double row = 0;
        for (const auto& [key, r] : glintora::SpecialLevelConfig::list())
            if (r.Level == number)
                row = key;
        ASSERT_GT(row, 0) << "no special level shows screen " << number;
        Start(1);
        ASSERT_TRUE(manager->OpenLevel(row, LevelType::Special));
        harness->step(2);
        Play(s.name);
        const int* stars = glintora::DataManager::Instance().specialLevelStarsConfig.Find(row);
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(*stars, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Solver, testing::ValuesIn(Screens()),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return info.param.name;
                         });

}  // namespace
