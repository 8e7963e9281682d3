// Scripted play of the settings, rating, shop, VIP and match windows: the
// scripts under tests/game/scripts run through the `--script` runner against
// the real game scene, in this process, with the desktop SDK waiting for
// the scripts' `sdk` answers.

#include <fstream>
#include <sstream>

#include "GameFixture.h"
#include "app/glintora/script/ScriptRunner.h"
#include "app/glintora/script/ScriptSource.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageTable.h"
#include "game/core/LocalSaves.h"

namespace gametest {
namespace {

// Plays scripts against a whole game built in this process: a headless backend, a runtime, the
// desktop SDK and the scene. Play writes a saved record, Begin builds the game around a runner,
// and the runner's exit code, 0 for success, is the verdict. Restart then drops the game but
// leaves its data directory, so a second Begin starts from what the first game saved. A runner can
// only be run after Begin, and Continue needs the game that Begin built. Printed lines gather in
// `output`, which goes into the failure messages.
class ScriptedMeta : public GameTest {
protected:
    // The runner and the runtime go before the base fixture takes down what lies under them.
    // Preferences are wiped so that the seed set by Play does not reach the next test.
    void TearDown() override {
        runner.reset();
        runtime.reset();
        engine::Preferences::deleteAll();
        GameTest::TearDown();
    }

    // GLINTORA_SOURCE_DIR, when set, wins over the source path built into the test, so the binary
    // can run against a checkout elsewhere.
    static std::string Script(const std::string& name) {
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        const fs::path file =
            fs::path(src ? src : GLINTORA_TEST_SOURCE_DIR) / "tests/game/scripts" / name;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Starts the game for `record` and plays the script `name`; `before`
    // runs after start-up's first second, before the script's own commands.
    int Play(const glintora::PlayerData& record, const std::string& name,
             const std::function<void()>& before = {}) {
        // The record and the seed have to be in place before Begin, because loading the scene
        // starts the game. The seed is set after the reload, so it is laid over whatever the
        // reload brought in.
        WriteReturningPlayer(record);
        engine::Preferences::reload();
        engine::Preferences::setInt("moraSeed", 7);
        if (before) {
            // A one-command script takes the game through its start-up, so that the window manager
            // exists when `before` wants to open a window. `manager` is set before the callback
            // for the same reason.
            Begin("wait 1\n");
            EXPECT_EQ(runner->run(*runtime, backend.get(), sdk), 0) << Output();
            manager = glintora::UIManager::Instance();
            before();
            // The rest goes on in the same game with a runner of its own.
            return Continue(Script(name));
        }
        Begin(Script(name));
        const int code = runner->run(*runtime, backend.get(), sdk);
        manager = glintora::UIManager::Instance();
        return code;
    }
    // Returns nothing because the ASSERT macros leave a function with a plain return. A test that
    // changes sdkSettings must do so before this call, since they are handed over when the SDK is
    // installed.
    void Begin(const std::string& text) {
        auto source = glintora::ScriptSource::fromText(text);
        ASSERT_TRUE(source) << source.error().message;
        runner = std::make_unique<glintora::ScriptRunner>(
            std::move(source).value(), [this](const std::string& line) { output.push_back(line); });
        // An empty result means the script may run; a value would be the exit code to stop with.
        ASSERT_FALSE(runner->prepare().has_value());
        runtime = std::make_unique<engine::Runtime>();
        runtime->setTargetSize(540, 960);
        engine::BackendOptions o;
        o.width = 540;
        o.height = 960;
        o.contentRoot = content().string();
        auto made = engine::HeadlessBackend::create(o);
        ASSERT_TRUE(made.ok()) << made.error().message;
        backend = std::move(made).value();
        sdkSettings.initDelayMs = 0;
        // The SDK gets this runner's presenter, which ties purchase, advert and review answers to
        // the script. It is installed before the scene loads, so the game finds it at start-up.
        auto installed = devsdk::DevSdk::install(sdkSettings, data(), runner->presenter());
        ASSERT_TRUE(installed.ok()) << installed.error().message;
        sdk = installed.value();
        auto loaded = engine::Resources::loadScene("Scenes/Game", runtime->scene());
        ASSERT_TRUE(loaded) << loaded.error().message;
    }
    // Runs more script text in the game already going, over the same runtime, backend and SDK. It
    // returns a code, so it cannot use ASSERT and gives -1 for text that does not parse. `runner`
    // is left in place: the SDK was installed with its presenter, and the tests read the review
    // notices there.
    int Continue(const std::string& text) {
        auto source = glintora::ScriptSource::fromText(text);
        EXPECT_TRUE(source);
        if (!source)
            return -1;
        auto next = std::make_unique<glintora::ScriptRunner>(
            std::move(source).value(), [this](const std::string& line) { output.push_back(line); });
        EXPECT_FALSE(next->prepare().has_value());
        const int code = next->run(*runtime, backend.get(), sdk);
        held.push_back(std::move(next));
        return code;
    }
    // A restart: the same data directory, a new process's singletons.
    void Restart() {
        // Runners go first, then the runtime they drove, the backend, and the fixture's own hold
        // on the SDK before it is uninstalled. Neither `output` nor the preferences are cleared
        // here; a test that needs them empty does it itself.
        held.clear();
        runner.reset();
        runtime.reset();
        backend.reset();
        sdk.reset();
        devsdk::DevSdk::uninstall();
        ResetGame();
    }
    // Reads the record from disk, not from the running game. A failed load gives a default record,
    // so a test that must tell the two apart loads the file itself.
    glintora::PlayerData Saved() const {
        auto loaded = glintora::LocalSaves::Load<glintora::PlayerData>(
            glintora::DataPath::PlayerDataFilePath());
        return loaded ? *loaded : glintora::PlayerData{};
    }
    std::string Output() const {
        std::string all;
        for (const auto& line : output)
            all += line + "\n";
        return all;
    }

    std::unique_ptr<glintora::ScriptRunner> runner;
    // The runners made by Continue, kept until Restart or the end of the test.
    std::vector<std::unique_ptr<glintora::ScriptRunner>> held;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::shared_ptr<devsdk::Zorvelink> sdk;
    std::vector<std::string> output;
};

TEST_F(ScriptedMeta, SettingsSwitchesPersistAcrossARestart) {
    EXPECT_EQ(Play(Returning(), "settings-persist.script"), 0) << Output();
    Restart();
    // The record the first run wrote, not a fresh one.
    auto saved =
        glintora::LocalSaves::Load<glintora::PlayerData>(glintora::DataPath::PlayerDataFilePath());
    ASSERT_TRUE(saved);
    // Begin and not Play: Play would write a new record over the one the first run saved.
    Begin(Script("settings-after-restart.script"));
    EXPECT_EQ(runner->run(*runtime, backend.get(), sdk), 0) << Output();
}

TEST_F(ScriptedMeta, TheRatingPromptsTwoRoutes) {
    const auto open = [this] { ASSERT_TRUE(manager->OpenUI("UIRate", true)); };
    EXPECT_EQ(Play(Returning(), "rate-review.script", open), 0) << Output();
    EXPECT_EQ(Window("UIFeedback"), nullptr);
    EXPECT_EQ(Window("UIRate"), nullptr);
    EXPECT_EQ(Events("CUSTOM", "Rate", "4"), 1);
    // Read before Restart, which destroys the runner and its presenter with it.
    EXPECT_EQ(runner->presenter()->reviewNotices(), 1) << "the store's review prompt";
    Restart();
    output.clear();
    glintora::PlayerData record = Returning();
    EXPECT_EQ(
        Play(record, "rate-feedback.script",
             [this] { ASSERT_TRUE(glintora::UIManager::Instance()->OpenUI("UIRate", true)); }),
        0)
        << Output();
    EXPECT_EQ(Events("CUSTOM", "Rate", "2"), 1);
    EXPECT_EQ(Events("CUSTOM", "Feedback", ""), 1);
    // The analytics log runs on across Restart, so this count covers both runs: one from the
    // four-star route, none from the two-star one. The presenter belongs to the new runner and
    // counts from zero.
    EXPECT_EQ(Events("CUSTOM", "RateFiveStar"), 1) << "only the first run's";
    EXPECT_EQ(runner->presenter()->reviewNotices(), 0);
}

TEST_F(ScriptedMeta, EachPurchaseCreditsOnceOnSuccessAndNothingOnFail) {
    // Each Play writes the returning player's record anew, so what one script buys is not carried
    // into the next.
    EXPECT_EQ(Play(Returning(), "shop-purchases.script"), 0) << Output();
    Restart();
    EXPECT_EQ(Play(Returning(), "shop-vip-bundles.script"), 0) << Output();
    Restart();
    EXPECT_EQ(Play(Returning(), "vip-remove-ads.script"), 0) << Output();
    EXPECT_EQ(Window("UIVip"), nullptr) << "closing destroys the offer";
}

TEST_F(ScriptedMeta, AMatchToAFiveWinStreakAndLostMatchesWithAndWithoutTheSecondChance) {
    glintora::PlayerData record = Returning();
    record.isOrganic = false;
    sdkSettings.organic = false;
    EXPECT_EQ(Play(record, "mora-streak.script"), 0) << Output();
    Restart();
    // Clears what the last match left in the preferences; Play then sets the seed again, so each
    // match script starts from the same state.
    engine::Preferences::deleteAll();
    EXPECT_EQ(Play(record, "mora-second-chance.script"), 0) << Output();
    Restart();
    engine::Preferences::deleteAll();
    EXPECT_EQ(Play(record, "mora-no-second-chance.script"), 0) << Output();
}

TEST_F(ScriptedMeta, TheLanguageListSwitchesThroughEveryLanguageAndTheHomeFollows) {
    // Each pick through the open list, then the home window on its own.
    const char* shots = std::getenv("GLINTORA_SCREENSHOT_DIR");
    const fs::path dirOut = shots ? fs::path(shots) : dir.path() / "shots";
    fs::create_directories(dirOut);
    // The order is the game's language index, and the same codes are the values of the Language
    // event: names[10] is FR, so picking Item 10 must log FR.
    const char* names[] = {"CN", "EN", "TW", "VN", "ES", "KR", "ID", "DE", "TH", "JP", "FR"};
    std::string script = "wait 1.5\n";
    // One round per language. For i = 10 it taps Item 10, expects player.curLanguage == 10 and
    // writes home-script-FR.png, closing the settings first so that the picture shows the home
    // window.
    for (int i = 0; i < 11; ++i) {
        script +=
            "tap MainCanvas/UIHome/btnSetting\nwait 0.6\n"
            "tap UISetting/BG/dropdownLanguage\nframes 2\n"
            "tap UISetting/BG/dropdownLanguage/Dropdown List/Item " +
            std::to_string(i) + "\nframes 2\nexpect player.curLanguage == " + std::to_string(i) +
            "\ntap UISetting/BG/btnClose\nwait 0.6\n"
            "screenshot " +
            (dirOut / (std::string("home-script-") + names[i] + ".png")).string() + "\n";
    }
    WriteReturningPlayer(Returning());
    Begin(script);
    EXPECT_EQ(runner->run(*runtime, backend.get(), sdk), 0) << Output();
    for (const char* name : names)
        EXPECT_TRUE(fs::exists(dirOut / (std::string("home-script-") + name + ".png"))) << name;
    // The last pick (French) is what the home shows and what was saved.
    EXPECT_EQ(Saved().curLanguage, 10);
    const engine::GameObject* easy =
        runtime->scene().find("MainCanvas/UIHome/Content/Carousel/Viewport/Cards/btnEasy/txtEasy");
    ASSERT_NE(easy, nullptr);
    // The expected text comes from the game's own table, entry 51 in language 10, so a changed
    // translation does not break the test.
    EXPECT_EQ(easy->getComponent<engine::Text>()->text,
              glintora::LanguageTable::list().Find(51)->GetText(10));
    int logged = 0;
    for (const char* name : names)
        logged += Events("CUSTOM", "Language", name);
    EXPECT_EQ(logged, 11);
}

}  // namespace
}  // namespace gametest
