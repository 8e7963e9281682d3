#pragma once

// The real game scene (content/Scenes/Game) started headless on the test
// clock, with real save files in a temp data directory, the desktop SDK
// installed (answering at once, its analytics in analytics.jsonl), and a
// content folder that is the shipped one plus small fixture screens for
// what other parts of the game will bring: windows not made yet and a
// level screen for every picture that has no real one (the sample
// pictures serve as the real screens of their numbers). Fixture screens
// are written here, never shipped.
//
// The test's content folder is a tree of real folders whose files are
// links to the shipped files, one link per file: Write replaces a link by
// a file of the test's own, so nothing a test writes can reach content/
// (CTest also checks the shipped files are unchanged after the suites).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentLinks.h"
#include "ReturningPlayer.h"
#include "TempDir.h"
#include "devsdk/DevSdk.h"
#include "devsdk/SkipPresenter.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/FindItemsConfig.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"
#include "game/core/Tool.h"
#include "game/finditems/FindItemsComponents.h"
#include "game/opponents/OpponentComponents.h"
#include "game/screens/ScreenComponents.h"
#include "game/shell/IFindableItem.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace gametest {

namespace fs = std::filesystem;

// A findable object of a fixture level screen.
class FixtureFindable : public engine::Component, public glintora::IFindableItem {
    ENGINE_COMPONENT(FixtureFindable)
};

inline std::string WindowJson(const std::string& name, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "rect": {"stretch": true},
      "components": [{"type": "UIBase"})" +
           extra + R"(],
      "children": [{"name": "BG", "rect": {"size": [600, 200]},
        "components": [{"type": "Image"}]}]})";
}

// A level screen with `findable` objects to find.
inline std::string LevelJson(const std::string& name, int findable) {
    std::string children;
    for (int i = 0; i < findable; ++i)
        children += std::string(i ? "," : "") + R"({"name": "item)" + std::to_string(i) +
                    R"(", "components": [{"type": "FixtureFindable"}]})";
    return R"({"name": ")" + name + R"(", "rect": {"stretch": true},
      "components": [{"type": "UIBase"}], "children": [)" +
           children + "]}";
}

// The line of analytics.jsonl the SDK wrote for each call, as
// {method, args...} texts.
struct Call {
    std::string method;
    std::vector<nlohmann::json> args;
};

class GameTest : public ::testing::Test {
protected:
    static constexpr int kSpecialFindable = 5;

    void SetUp() override {
        engine::Log::setConsoleLevel(std::nullopt);
        glintora::RegisterOpponentComponents();
        glintora::RegisterFindItemsComponents();
        engine::ComponentRegistry::add<FixtureFindable>();
        engine::Screen::setSize(1080, 1920);
        engine::Screen::setDpi(440);
        engine::Application::clearQuitRequest();
        engine::Application::setReachabilityOverride(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        BuildContent();
        engine::Application::setDataDirectory(data());
        ResetGame();
    }

    void TearDown() override {
        harness.reset();
        devsdk::DevSdk::uninstall();
        engine::Resources::setRoot({});
        engine::Locale::resetOverride();
        engine::Application::setReachabilityOverride(std::nullopt);
        engine::Application::resetDataDirectory();
        engine::Application::clearQuitRequest();
        ResetGame();
    }

    // The game's singletons back to a process's first start.
    static void ResetGame() {
        glintora::DataManager& d = glintora::DataManager::Instance();
        d.playerData = {};
        d.levelConfigs.Clear();
        d.levelStarsConfig.Clear();
        d.specialLevelStarsConfig.Clear();
        d.strengthenLevelStarsConfig.Clear();
        d.useTipLevel.Clear();
        d.localLevel.Clear();
        d.isFinshCallBack = false;
        glintora::EventManager::RemoveAllEvents();
        for (int i = 0; i < 100; ++i)
            glintora::EventManager::MainThreadCall();
    }

    fs::path content() const { return dir.path() / "content"; }
    fs::path data() const { return dir.path() / "data"; }
    fs::path save(const std::string& name) const { return data() / name; }

    // A file of the test's own: where a link to a shipped file stands, the
    // link is replaced, never written through. A path that leads through a
    // linked folder, or out of the test's folder, is refused with a failure.
    void Write(const fs::path& file, const std::string& text) {
        if (!InsideOwnFolder(file.parent_path())) {
            ADD_FAILURE() << "refused to write " << file
                          << ": the path leads out of the test's own folder";
            return;
        }
        fs::create_directories(file.parent_path());
        if (fs::is_symlink(file))
            fs::remove(file);
        std::ofstream(file, std::ios::binary) << text;
    }
    // Whether `folder` (existing or not) lies in the test's folder once every
    // link on the way is followed: a linked folder leads elsewhere.
    bool InsideOwnFolder(const fs::path& folder) const {
        const fs::path rest =
            fs::weakly_canonical(folder).lexically_relative(fs::weakly_canonical(dir.path()));
        return !rest.empty() && *rest.begin() != "..";
    }

    // The shipped content, with the fixture screens added beside it.
    void BuildContent() {
        const fs::path shipped = GameTest::shipped();
        fs::create_directories(content());
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const fs::path name = entry.path().filename();
            if (name == "Prefabs")
                continue;
            if (entry.is_directory())
                LinkEachFile(entry.path(), content() / name);
            else
                fs::create_symlink(entry.path(), content() / name);
        }
        fs::create_directories(content() / "Prefabs");
        fs::create_symlink(shipped / "Prefabs/imgWrong.json", content() / "Prefabs/imgWrong.json");
        LinkEachFile(shipped / "Prefabs/Prop", content() / "Prefabs/Prop");
        // Every shipped window; a stand-in for each one the game does not ship yet.
        LinkEachFile(shipped / "Prefabs/UI", content() / "Prefabs/UI");
        for (const char* window : {"UIStageList", "UIRate"}) {
            const fs::path file = content() / "Prefabs/UI" / (std::string(window) + ".json");
            if (!fs::exists(file))
                Write(file, WindowJson(window));
        }
        for (const auto& [key, row] : glintora::FindItemsConfig::list())
            WriteLevel("FindItems", glintora::DataPath::UIFindItemsLevel, row.Level, 3);
        for (const auto& [key, row] : glintora::SpecialLevelConfig::list())
            WriteLevel("SpecialLevels", glintora::DataPath::UISpecialLevel, row.Level,
                       kSpecialFindable);
        for (const auto& [key, row] : glintora::StrengthenConfig::list())
            WriteLevel("StrengthenLevels", glintora::DataPath::UIStrengThenLevel, row.Level, 2);
        engine::Resources::setRoot(content());
    }
    // The shipped screen of a find-items or special level where there is one
    // (the sample pictures stand in for find-items screens not made yet),
    // else a fixture. Brain-teaser screens are fixtures here.
    void WriteLevel(const std::string& folder, const std::string& prefix, double picture,
                    int findable) {
        const std::string name = prefix + engine::toDotNetString(picture);
        const fs::path file = content() / "Prefabs" / folder / (name + ".json");
        fs::create_directories(file.parent_path());
        std::vector<fs::path> real;
        if (folder != "StrengthenLevels")
            real.push_back(shipped() / "Prefabs" / folder / (name + ".json"));
        if (folder == "FindItems")
            real.push_back(shipped() / "Prefabs/FindItemsSamples" / (name + ".json"));
        for (const fs::path& screen : real) {
            if (fs::exists(screen)) {
                fs::create_symlink(screen, file);
                return;
            }
        }
        Write(file, LevelJson(name, findable));
    }
    static fs::path shipped() {
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        return fs::path(src ? src : GLINTORA_TEST_SOURCE_DIR) / "content";
    }

    // Installs the SDK and starts the game scene: its first frame runs start-up.
    // `presenter` answers the adverts (default: each is watched at once).
    void StartGame(const std::string& locale = "en-US",
                   std::shared_ptr<devsdk::Presenter> presenter = nullptr) {
        engine::Locale::setOverride(locale);
        sdkSettings.initDelayMs = 0;
        if (!presenter)
            presenter = std::make_shared<devsdk::SkipPresenter>(true, true);
        auto sdk = devsdk::DevSdk::install(sdkSettings, data(), presenter);
        ASSERT_TRUE(sdk.ok()) << sdk.error().message;
        harness = std::make_unique<engine::SceneHarness>(screenWidth, screenHeight);
        auto loaded = engine::Resources::loadScene("Scenes/Game", harness->scene());
        ASSERT_TRUE(loaded) << loaded.error().message;
        harness->step();
        manager = glintora::UIManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // Frames until `done` (answers from other threads, the network), for at
    // most ten seconds of real time.
    template <class Pred>
    bool StepUntil(Pred done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            harness->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    glintora::UIBase* Window(const std::string& name) const {
        auto it = manager->uis.find(name);
        return it == manager->uis.end() ? nullptr : it->second.get();
    }
    bool Shown(const std::string& name) const { return manager->GetUIActive(name); }

    std::vector<Call> Calls() const {
        std::vector<Call> calls;
        std::ifstream in(data() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("kind", "") != "call")
                continue;
            Call c{j.value("method", ""), {}};
            for (const auto& a : j.value("args", nlohmann::json::array()))
                c.args.push_back(a);
            calls.push_back(std::move(c));
        }
        return calls;
    }
    // How often the SDK was told the event `kind` ("LEVEL", "CUSTOM") `name`
    // with `value` (any value when empty).
    int Events(const std::string& kind, const std::string& name,
               const std::string& value = "") const {
        int n = 0;
        for (const Call& c : Calls())
            if (c.method == "Event" && c.args.size() == 3 && c.args[0] == kind &&
                c.args[1] == name && (value.empty() || c.args[2] == value))
                ++n;
        return n;
    }
    std::optional<std::string> EventValue(const std::string& kind, const std::string& name) const {
        for (const Call& c : Calls())
            if (c.method == "Event" && c.args.size() == 3 && c.args[0] == kind && c.args[1] == name)
                return c.args[2].get<std::string>();
        return std::nullopt;
    }

    // The six save files as a returning player has them.
    void WriteReturningPlayer(const glintora::PlayerData& record) {
        ASSERT_TRUE(gametest::WriteReturningPlayer(record));
    }
    glintora::PlayerData Returning() const {
        glintora::PlayerData record;
        record.version = engine::Application::version();
        record.isFirstLogin = false;
        return record;
    }

    // The SDK's settings at StartGame (advert readiness and the like).
    devsdk::Settings sdkSettings;
    int screenWidth = 1080;
    int screenHeight = 1920;
    testsupport::TempDir dir;
    std::unique_ptr<engine::SceneHarness> harness;
    glintora::UIManager* manager = nullptr;
};

}  // namespace gametest
