// Scripted play of the whole game (the --script runner, docs/script.md)
// over the shipped find-items screens: each script under
// tests/game/scenarios plays one path a player takes, through the real
// input path, and checks the game's state with `expect` as it goes. A
// script runs here, in-process, with the saves the table gives it.

#include <fstream>
#include <optional>
#include <sstream>

#include "PictureFixture.h"
#include "app/glintora/script/ScriptRunner.h"

namespace gametest {
namespace {

struct Scenario {
    const char* script;
    std::optional<double> level;  // a returning player there; none: a first start
    double tips = 0;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.script;
}

class Scenarios : public PictureTest, public ::testing::WithParamInterface<Scenario> {
protected:
    // Runs the script against the game with its saves and returns the exit
    // code; what the script printed is in `output`.
    int RunScript(const std::string& name) {
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        const fs::path file = fs::path(src ? src : GLINTORA_TEST_SOURCE_DIR) /
                              "tests/game/scenarios" / (name + ".script");
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            ADD_FAILURE() << "cannot read " << file;
            return -1;
        }
        auto source = glintora::ScriptSource::fromText(text.str());
        if (!source) {
            output.push_back(source.error().message);
            return glintora::ScriptRunner::kMalformed;
        }
        glintora::ScriptRunner runner(std::move(source).value(),
                                      [this](const std::string& line) { output.push_back(line); });
        if (auto stop = runner.prepare())
            return *stop;
        sdkSettings.initDelayMs = 0;
        auto sdk = devsdk::DevSdk::install(sdkSettings, data(), runner.presenter());
        if (!sdk) {
            ADD_FAILURE() << sdk.error().message;
            return -1;
        }
        harness = std::make_unique<engine::SceneHarness>(screenWidth, screenHeight);
        if (auto loaded = engine::Resources::loadScene("Scenes/Game", harness->scene()); !loaded) {
            ADD_FAILURE() << loaded.error().message;
            return -1;
        }
        const int code = runner.run(harness->runtime(), nullptr, sdk.value());
        EXPECT_TRUE(sdk.value()->waitIdle(std::chrono::seconds(5)));
        return code;
    }
    std::vector<std::string> output;
};

TEST_P(Scenarios, PlaysThroughToItsEnd) {
    const Scenario& s = GetParam();
    if (s.level) {
        glintora::PlayerData record = Returning();
        record.IsFinishGuide = true;
        record.TipsNum = s.tips;
        record.UnlockHightestFindItemsLevel = *s.level;
        WriteReturningPlayer(record);
    }
    const int code = RunScript(s.script);
    std::string printed;
    for (const auto& line : output)
        printed += line + "\n";
    EXPECT_EQ(code, glintora::ScriptRunner::kSucceeded) << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, Scenarios,
    ::testing::Values(Scenario{"first-start-guide-level-one-to-two", std::nullopt},
                      Scenario{"skip-with-zero-stars-shows-the-one-star-count", 3.0},
                      Scenario{"skip-after-one-star-and-home-records-nothing", 3.0},
                      Scenario{"hint-with-tokens-spotlights-the-lowest-index-object", 2.0, 2},
                      Scenario{"hint-without-tokens-is-paid-by-a-watched-advert", 2.0, 0}),
    [](const ::testing::TestParamInfo<Scenario>& info) {
        std::string name;
        for (const char* c = info.param.script; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

}  // namespace
}  // namespace gametest
