// The runner against a small game-shaped scene: every command through the
// real input path, the state it prints, expect, failures and malformed
// lines, the locale before start-up, the SDK's answers, screenshots.

#include <gtest/gtest.h>

#include <limits>
#include <mutex>

#include "ScriptFixture.h"
#include "devsdk/DevSdk.h"
#include "engine/core/NumberText.h"
#include "game/finditems/ItemInFind.h"
#include "game/sdk/ZorvelApp.h"

namespace scripttest {
namespace {

using glintora::DataManager;
using glintora::ScriptRunner;
using ZorvelSDK::ZorvelApp;

// Target pixels are half the design pixels; input positions are screen
// points (origin bottom left).
engine::Vector2 ScreenPoint(float designX, float designY) {
    // Both axes are halved and y is turned over, because design y grows downwards: design (540,
    // 460) becomes (270, 960 - 230) = (270, 730).
    return {designX / 2, 960 - designY / 2};
}

// Positions are compared with a small tolerance since they are floats that have been through a
// conversion between coordinate spaces. `what` tells apart the calls that share this helper.
void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(ScriptTest, PointerAndKeyCommandsArriveThroughTheEventSystemAtDesignCoordinates) {
    BuildScene();
    // The full scene path is read from the live object, so the second tap does not depend on where
    // the fixture puts the window.
    const std::string window = probe->gameObject().path();
    ASSERT_EQ(Run("tap UIProbe/Content/btnOk      # a window name, then its child path\n"
                  "tap " +
                  window +
                  "/Content/btnOk   # a scene path\n"
                  "press UIProbe btnOk\n"
                  "tap UIProbe/**/btnOk           # patterns as the harness takes them\n"
                  "tap MainCanvas/*/Content/btnOk\n"
                  "tapat 540 1360\n"
                  "pinch 540 1360 2\n"
                  "drag 100 1000 900 1700 0.5\n"
                  "key back\n"),
              ScriptRunner::kSucceeded)
        << testing::PrintToString(output);
    // None of these commands prints anything when it succeeds; a line here would be a failure
    // message.
    EXPECT_TRUE(output.empty());

    // btnOk: design centre (540, 460).
    const auto& ok = Part("btnOk").clicks;
    // Four taps and one press each add a click, whether the button was named by window, by scene
    // path, by field or by pattern.
    ASSERT_EQ(ok.size(), 5u);
    for (auto p : ok)
        ExpectNear(p, ScreenPoint(540, 460), "button tap");

    // The pad takes its own drags, so the fingers that dragged it click it
    // as they lift, after the tap's click.
    TapProbe& pad = Part("pad");
    // One click comes from `tapat`, two from the pinching fingers and one from the drag.
    ASSERT_EQ(pad.clicks.size(), 4u);
    ExpectNear(pad.clicks[0], ScreenPoint(540, 1360), "tapat");
    EXPECT_EQ(pad.drags, 3) << "two pinching fingers, then the drag";
    ExpectNear(pad.dragStart, ScreenPoint(100, 1000), "drag start");
    ExpectNear(pad.dragEnd, ScreenPoint(900, 1700), "drag end");

    EXPECT_EQ(probe->maxTouches, 2);
    // This has to hold before the division below; a pinch that was never seen would otherwise
    // divide by zero.
    ASSERT_GT(probe->pinchStart, 0);
    // The factor in the script is the ratio of the final finger distance to the first, so `pinch
    // 540 1360 2` must double it.
    EXPECT_NEAR(probe->pinchEnd / probe->pinchStart, 2.0f, 0.01f);
    EXPECT_EQ(probe->backKeys, 1);
}

TEST_F(ScriptTest, FramesAndWaitRunTheFixedClock) {
    struct Case {
        const char* script;
        int frames;  // after the start-up frame
    };
    // 0.01 seconds is 0.6 of a frame and still runs one, while 0 runs none. `tapat` needs a frame
    // to press and one to release. The pinch moves for 0.25 * 60 = 15 frames and needs three more
    // to land, rest and lift. `state` only reads, so it costs no frame.
    const Case cases[] = {
        {"frames 10", 10}, {"frames 0", 0},  {"wait 0.3", 18},
        {"wait 1", 60},    {"wait 0", 0},    {"wait 0.01", 1},
        {"state", 0},      {"tapat 1 1", 2}, {"pinch 540 960 0.5 0.25", 15 + 3},
    };
    for (const Case& c : cases) {
        // A new scene for each row gives a probe whose update count starts at 0, so the expected
        // number is the start-up frame plus the row's own frames.
        BuildScene();
        output.clear();
        ASSERT_EQ(Run(c.script), ScriptRunner::kSucceeded) << c.script;
        EXPECT_EQ(probe->updates, 1 + c.frames) << c.script;
    }
}

TEST_F(ScriptTest, StateIsOneLineWithEveryKey) {
    BuildScene();
    StartUpThenBlank();
    auto& data = DataManager::Instance();
    data.playerData.TipsNum = 3;
    data.playerData.NickName = "Ana";
    data.playerData.soundVolum = 0;
    // Infinity has no JSON number, so this field checks how such a value is written instead of
    // breaking the whole line.
    data.playerData.UnlockHightestLevel = std::numeric_limits<double>::infinity();
    data.playerData.UnlockHightestSpecialLevels.Add(2);
    data.levelStarsConfig.Add(1, 3);
    // The tables are keyed by floating-point level numbers. A fractional key shows how they become
    // JSON object keys, which have to be strings.
    data.levelStarsConfig.Add(2.5, 1);
    data.levelConfigs.Add(1, 10);
    manager->curLevel = 1;
    manager->curLvStarOneCount = 2;
    manager->curLvStarTwoCount = 0.1f;
    manager->curLvFoundCount = 1.5f;
    manager->curStarCount = 1;

    // A level screen, registered as level control registers them.
    auto& level = manager->gameObject().addChild("UIFindItemsLevel10");
    // The name in `uis` is what the state lists under `windows`, so the level appears there as
    // well as under `level`.
    manager->uis["UIFindItemsLevel10"] = &level.addComponent<glintora::UIBase>();
    // Adds a 100 by 50 object to look for, already found or not. It returns the object so that a
    // caller can go on to hide it.
    auto item = [&](engine::GameObject& parent, const std::string& name, engine::Vector2 pos,
                    bool found) -> engine::GameObject& {
        auto& o = parent.addChild(name);
        o.transform().setSizeDelta({100, 50});
        o.transform().setAnchoredPosition(pos);
        o.addComponent<glintora::ItemInFind>().isFinish = found;
        return o;
    };
    // Only the cup and the pen should be reported: the key has been found and the hat is inactive.
    item(level, "itemCup", {0, 0}, false);
    item(level, "itemKey", {200, 0}, true);
    item(level, "itemHat", {0, 300}, false).setActive(false);
    // The pen sits two levels further down, so looking at the direct children of the level screen
    // alone would miss it.
    auto& grid = level.addChild("Picture").addChild("grid");
    item(grid, "itemPen", {-300, -500}, false);
    ASSERT_TRUE(manager->ShowTips("Saved!", 1).ok());

    // The second `state` comes 180 frames after the first, which lets one script show the toast
    // both present and gone.
    ASSERT_EQ(Run("state\nwait 3\nstate\n"), ScriptRunner::kSucceeded);
    ASSERT_EQ(output.size(), 2u);
    // A program reading the output line by line relies on this: one line is one complete JSON
    // document.
    EXPECT_EQ(output[0].find('\n'), std::string::npos);
    const auto state = engine::Json::parse(output[0]);

    // The names are gathered in the order they are stored and compared as a list, so a key that is
    // added, removed or moved makes this fail.
    std::vector<std::string> keys;
    for (auto it = state.begin(); it != state.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "windows", "curLevel", "curLevelType", "curLvStarOneCount",
                        "curLvStarTwoCount", "curLvTotalCount", "curLvFoundCount", "curStarCount",
                        "curLevelFaultsTimes", "player", "levelStarsConfig",
                        "specialLevelStarsConfig", "strengthenLevelStarsConfig", "levelConfigs",
                        "toast", "hud", "level", "spotlight"}));

    const auto& probeWindow = state["windows"]["UIProbe"];
    EXPECT_EQ(probeWindow["active"], true);
    EXPECT_EQ(probeWindow["sibling"], probe->gameObject().siblingIndex());
    EXPECT_EQ(state["windows"]["UIFindItemsLevel10"]["sibling"], level.siblingIndex());
    EXPECT_EQ(state["curLevel"], 1);
    EXPECT_EQ(state["curLevelType"], 0);
    EXPECT_EQ(state["curLvStarOneCount"], 2);
    // Compared as text on purpose. Widening 0.1f to double and printing that would give
    // 0.10000000149011612.
    EXPECT_EQ(state["curLvStarTwoCount"].dump(), "0.1") << "a float as it was written";
    EXPECT_EQ(state["curLvFoundCount"], 1.5);
    EXPECT_EQ(state["curStarCount"], 1);

    const auto& player = state["player"];
    // Counts the fields of the player record, so a field that is added or dropped shows up here
    // even if no line below names it.
    EXPECT_EQ(player.size(), 40u);
    EXPECT_EQ(player["TipsNum"], 3);
    EXPECT_EQ(player["NickName"], "Ana");
    EXPECT_EQ(player["soundVolum"], 0);
    EXPECT_EQ(player["UnlockHightestLevel"], "Infinity") << "JSON has no infinity";
    EXPECT_EQ(player["isOrganic"], true);
    EXPECT_EQ(player["UnlockHightestSpecialLevels"], engine::Json::parse("[2.0]"));
    EXPECT_EQ(player["setUpTime"], 0);
    // Whole keys lose their fraction, 1 becoming "1", while 2.5 keeps it. The star counts are
    // integers, but the values of levelConfigs are floating point, hence 10.0 below.
    EXPECT_EQ(state["levelStarsConfig"].dump(), R"({"1":3,"2.5":1})");
    EXPECT_EQ(state["specialLevelStarsConfig"].dump(), "{}");
    EXPECT_EQ(state["levelConfigs"].dump(), R"({"1":10.0})");
    EXPECT_EQ(state["toast"], "Saved!");

    // Still to find and showing: the cup and the pen, in tree order, with
    // their scene paths and design-pixel rectangles (the canvas is the
    // design size, centred: x + 540, 960 - y).
    const auto& remaining = state["level"]["remaining"];
    EXPECT_EQ(state["level"]["name"], "UIFindItemsLevel10");
    ASSERT_EQ(remaining.size(), 2u) << remaining.dump();
    EXPECT_EQ(remaining[0]["path"], "MainCanvas/UIFindItemsLevel10/itemCup");
    // The rectangle is left, top, width, height. The cup is centred at (540, 960), so its corner
    // is (540 - 50, 960 - 25) = (490, 935).
    EXPECT_EQ(remaining[0]["rect"].dump(), "[490.0,935.0,100.0,50.0]");
    EXPECT_EQ(remaining[1]["path"], "MainCanvas/UIFindItemsLevel10/Picture/grid/itemPen");
    // The pen's centre is (540 - 300, 960 + 500) = (240, 1460), which puts its corner at (190,
    // 1435).
    EXPECT_EQ(remaining[1]["rect"].dump(), "[190.0,1435.0,100.0,50.0]");

    // The toast has faded out by then; the level is gone once hidden.
    const auto later = engine::Json::parse(output[1]);
    EXPECT_TRUE(later["toast"].is_null());
}

TEST_F(ScriptTest, ALevelScreenIsNullWhenNoneIsShowingAndTapsReachItsObjects) {
    BuildScene();
    // A special level counts as a level screen too, under its own name pattern.
    auto& level = manager->gameObject().addChild("UISpecialLevel7");
    manager->uis["UISpecialLevel7"] = &level.addComponent<glintora::UIBase>();
    auto& cup = level.addChild("itemCup");
    cup.transform().setSizeDelta({100, 100});
    cup.addComponent<engine::Image>();
    cup.addComponent<TapProbe>();
    cup.addComponent<glintora::ItemInFind>();

    ASSERT_EQ(Run("state\n"), ScriptRunner::kSucceeded);
    auto state = engine::Json::parse(output.at(0));
    const auto rect = state["level"]["remaining"].at(0)["rect"];
    // A driver taps the centre of what `state` reports.
    output.clear();
    // The centre is x + width / 2 and y + height / 2. The reported rectangle and `tapat` share
    // design coordinates, so nothing has to be converted in between.
    ASSERT_EQ(Run("tapat " + std::to_string(rect[0].get<float>() + rect[2].get<float>() / 2) + " " +
                  std::to_string(rect[1].get<float>() + rect[3].get<float>() / 2)),
              ScriptRunner::kSucceeded);
    EXPECT_EQ(cup.getComponent<TapProbe>()->clicks.size(), 1u);

    // The window stays registered and is merely inactive; that alone is enough for `level` to
    // become null.
    level.setActive(false);
    output.clear();
    ASSERT_EQ(Run("state\n"), ScriptRunner::kSucceeded);
    EXPECT_TRUE(engine::Json::parse(output.at(0))["level"].is_null());
}

TEST_F(ScriptTest, AFailedExpectStopsWithTheLineTheCommandAndTheActualValue) {
    BuildScene();
    StartUpThenBlank();
    Part("btnOk").onClick = [] { ++DataManager::Instance().playerData.TipsNum; };
    // Comparing a whole window object needs every key to match, so the sibling index is taken from
    // the scene and not written out.
    const int sibling = probe->gameObject().siblingIndex();
    const int code =
        Run("expect player.TipsNum == 0\n"
            "expect windows.UIProbe.active == true\n"
            "expect windows.UIProbe == {\"sibling\": " +
            std::to_string(sibling) +
            ", \"active\": true}\n"
            "expect player.NickName != \"Level #3\"   # a quoted # is no comment\n"
            "expect curLevel < 1\n"
            "tap UIProbe/Content/btnOk\n"
            "expect player.TipsNum >= 2\n"
            "tap UIProbe/Content/btnOk\n");
    EXPECT_EQ(code, ScriptRunner::kFailed);
    EXPECT_EQ(output,
              std::vector<std::string>{"line 7: expect player.TipsNum >= 2: failed: actual 1.0"});
    EXPECT_EQ(Part("btnOk").clicks.size(), 1u) << "nothing runs after a failure";
}

TEST_F(ScriptTest, ACommandThatCannotBeDoneFailsWithItsLine) {
    BuildScene();
    struct Case {
        const char* script;
        const char* message;
    };
    // The press rows separate the ways a field can be unusable: hidden object, empty reference,
    // field of another kind, no such field, no such window. An SDK answer without a pending
    // request also fails, since nobody could receive it. `level.name` names nothing because no
    // level is showing.
    const Case cases[] = {
        {"tap UIProbe/Content/nothing", "there is no object at UIProbe/Content/nothing"},
        {"tap MainCanvas/Nowhere", "there is no object at MainCanvas/Nowhere"},
        {"tap UIProbe/**/btnNothing", "there is no object at UIProbe/**/btnNothing"},
        {"tap UIProbe/Content/btnHidden", "object at UIProbe/Content/btnHidden is not active"},
        {"press UIProbe btnHidden", "UIProbe.btnHidden is not active"},
        {"press UIProbe btnUnset", "ProbeWindow.btnUnset refers to nothing"},
        {"press UIProbe score", "ProbeWindow.score is not a reference to an object"},
        {"press UIProbe btnNothing", "ProbeWindow.btnNothing is not a field"},
        {"press UIShop btnOk", "no window UIShop is registered"},
        {"sdk reward granted", "no rewarded advert is waiting for an answer"},
        {"sdk attribution organic", "no attribution request is waiting for an answer"},
        {"sdk review done", "no review notice is waiting for an answer"},
        {"expect level.name == \"x\"", "failed: level.name names nothing in the state"},
        {"expect player.NickName < 3", "failed: cannot order string against number (actual \"\")"},
        {"expect player.Nothing == 3", "failed: player.Nothing names nothing in the state"},
    };
    for (const Case& c : cases) {
        output.clear();
        EXPECT_EQ(Run(c.script), ScriptRunner::kFailed) << c.script;
        // The full line is the number, the command as written and the reason. It is rebuilt here
        // from the script text, so a row must be a bare command without comment or outer blanks.
        EXPECT_EQ(output,
                  std::vector<std::string>{"line 1: " + std::string(c.script) + ": " + c.message});
    }
    output.clear();
    // Missing directories are not created for a screenshot. Only the start of the message is
    // checked, as the rest is left open here.
    EXPECT_EQ(Run("screenshot " + (dir.path() / "no/such/dir/shot.png").string()),
              ScriptRunner::kFailed);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].rfind("line 1: screenshot ", 0), 0u) << output[0];
}

TEST_F(ScriptTest, AMalformedFileIsRefusedBeforeAnythingRuns) {
    const auto shot = dir.path() / "shot.png";
    EXPECT_EQ(Run("screenshot " + shot.string() + "\nframes 2\nframes two\n"),
              ScriptRunner::kMalformed);
    EXPECT_EQ(output, std::vector<std::string>{"line 3: frames wants a whole number from 0 to "
                                               "100000000 (in 'frames two')"});
    EXPECT_FALSE(runtime) << "the scene was never started";
    EXPECT_FALSE(std::filesystem::exists(shot));

    // A byte-order mark from an editor is skipped.
    auto marked = glintora::ScriptSource::fromText(
        "\xEF\xBB\xBF"
        "frames 1\r\nstate\r\n");
    // The mark stands in a string literal of its own above because a hex escape takes in all hex
    // digits that follow, and the f of `frames` is one.
    ASSERT_TRUE(marked.ok()) << marked.error().message;
    auto first = marked.value()->next();
    // The order of the two conditions matters: value() is looked at only once the result is known
    // to be ok.
    ASSERT_TRUE(first.ok() && first.value().has_value());
    // The line ended in \r\n, so this also shows that the \r does not end up in the number.
    EXPECT_EQ(first.value()->frames, 1);

    // Read from a file, the same.
    std::ofstream(dir.path() / "bad.script") << "state\n\n  # nothing\nfly away\n";
    auto opened = glintora::ScriptSource::open((dir.path() / "bad.script").string());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, "line 4: unknown command 'fly' (in 'fly away')");
    auto missing = glintora::ScriptSource::open((dir.path() / "none.script").string());
    ASSERT_FALSE(missing.ok());
    // Only the file name is required in the message.
    EXPECT_NE(missing.error().message.find("none.script"), std::string::npos);
}

TEST_F(ScriptTest, AStreamRunsEachLineAsItComesAndStopsAtAMalformedOne) {
    std::istringstream in("frames 5\n\nstate extra\nframes 5\n");
    // Unlike a file, a stream cannot be checked in advance: the lines before the bad one have
    // already run when it is reached. The result is kMalformed all the same.
    EXPECT_EQ(RunSource(glintora::ScriptSource::fromStream(in)), ScriptRunner::kMalformed);
    EXPECT_EQ(output, std::vector<std::string>{"line 3: usage: state (in 'state extra')"});
    // The first `frames 5` ran after the start-up frame; the one behind the malformed line did
    // not.
    EXPECT_EQ(probe->updates, 1 + 5);
}

TEST_F(ScriptTest, LocalesBeforeTheFirstOtherCommandAreSetBeforeStartUp) {
    std::istringstream in(
        "locale es-MX\n# the device changes its mind\nlocale fr-FR\nstate\n"
        "locale de-DE\n");
    MakeRunner(glintora::ScriptSource::fromStream(in));
    // prepare() takes the leading locale lines and gives a value only if there is nothing further
    // to do. An empty result means the caller goes on to build the scene and call run().
    ASSERT_FALSE(runner->prepare().has_value());
    // Both leading locales were applied in order, so the later one wins, and the comment between
    // them did not end the group.
    EXPECT_EQ(engine::Locale::languageTag(), "fr-FR") << "set before the scene is even loaded";
    BuildScene();
    EXPECT_EQ(probe->updates, 0);
    // `state` was the first other command and must not be lost after prepare() has met it; the
    // single line of output below shows that it still runs.
    EXPECT_EQ(runner->run(*runtime, backend.get(), nullptr), ScriptRunner::kSucceeded);
    EXPECT_EQ(output.size(), 1u);
    EXPECT_EQ(engine::Locale::languageTag(), "de-DE") << "a later locale still applies";

    // A script of locales only never starts the game.
    BuildScene();
    // Without any other command not even the start-up frame is run, yet the language is set.
    EXPECT_EQ(Run("locale ja-JP\n"), ScriptRunner::kSucceeded);
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(engine::Locale::languageTag(), "ja-JP");
}

TEST_F(ScriptTest, NetworkSwitchesTheEnginesReachability) {
    EXPECT_EQ(Run("network off\n"), ScriptRunner::kSucceeded);
    // The setting outlasts the script that made it, since it is read after Run has returned. The
    // second script then puts the connection back.
    EXPECT_EQ(engine::Application::internetReachability(),
              engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Run("network on\n"), ScriptRunner::kSucceeded);
    EXPECT_EQ(engine::Application::internetReachability(),
              engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ScriptTest, ScreenshotSavesTheLastFrameAsAPng) {
    const auto shot = dir.path() / "shot.png";
    ASSERT_EQ(Run("frames 2\nscreenshot " + shot.string() + "\n"), ScriptRunner::kSucceeded)
        << testing::PrintToString(output);
    std::ifstream in(shot, std::ios::binary);
    std::string head(24, '\0');
    // Fails if the file is missing or shorter than 24 bytes, so the header checks below have real
    // data.
    ASSERT_TRUE(in.read(head.data(), 24));
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // Reads a big-endian 32-bit number, the byte order PNG uses. The casts stop a byte of 0x80 or
    // more from being sign-extended where char is signed. Width and height are at offsets 16 and
    // 20, after the 8-byte signature and the length and type of the first chunk.
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) |
               static_cast<unsigned char>(head[at + 3]);
    };
    // The picture has the size of the render target, which is half the design size in each
    // direction.
    EXPECT_EQ(be32(16), kWidth);
    EXPECT_EQ(be32(20), kHeight);
}

TEST_F(ScriptTest, WhenTheGameQuitsTheRestOfTheScriptIsNotRun) {
    BuildScene();
    probe->onBack = [] { engine::Application::quit(); };
    // The last line would fail if it ran. Success together with empty output shows that a quit
    // ends the script without an error.
    EXPECT_EQ(Run("frames 3\nkey back\nexpect player.TipsNum == 99\n"), ScriptRunner::kSucceeded);
    EXPECT_TRUE(output.empty());
    // Start-up, three frames, and the frame in which the back key arrived and the game asked to
    // quit.
    EXPECT_EQ(probe->updates, 1 + 3 + 1);

    // Quitting part-way through a command ends its frames there.
    engine::Application::clearQuitRequest();
    // The quit request belongs to the application and not to the scene, so it has to be cleared
    // before a new scene can run a script.
    BuildScene();
    probe->onBack = nullptr;
    Part("btnOk").onClick = [] { engine::Application::quit(); };
    EXPECT_EQ(Run("tap UIProbe/Content/btnOk\nframes 100\nstate\n"), ScriptRunner::kSucceeded);
    EXPECT_TRUE(output.empty());
    // The start-up frame and the two frames of the tap, whose release triggers the click. `frames
    // 100` adds none, and `state` prints nothing.
    EXPECT_EQ(probe->updates, 1 + 2);
}

// What the game's listeners received, from the SDK's thread.
class Inbox {
public:
    // Called on the SDK's thread by the listeners while the test may be reading, hence the lock.
    void Put(std::string what) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(what));
    }
    // Hands out a copy made under the lock, so the caller can compare it at leisure while more
    // entries arrive.
    std::vector<std::string> Items() {
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> items_;
};

TEST_F(ScriptTest, SdkAnswersReachTheGamesListenersBeforeTheNextCommand) {
    std::istringstream in(
        "sdk attribution nonorganic\n"
        "sdk reward closed\n"
        "sdk reward granted\n"
        "sdk interstitial closed\n"
        "sdk pay fail\n"
        "sdk pay success\n"
        "sdk login ok uid-42\n"
        "sdk login fail\n"
        "sdk review done\n"
        "sdk review done\n");
    // The runner comes first because its presenter is passed to the SDK below. Through it the
    // requests wait for the script's answers.
    MakeRunner(glintora::ScriptSource::fromStream(in));
    devsdk::Settings settings;
    settings.initDelayMs = 60'000;  // a script's answer does not wait for the start delay
    auto installed = devsdk::DevSdk::install(settings, dir.path(), runner->presenter());
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    sdk = installed.value();

    // The requests the game would have made by then.
    Inbox inbox;
    // The listeners hold `inbox` by reference, so it must outlive any callback. Each one writes a
    // distinct text, which lets a single list show both what arrived and in which order.
    auto attribution = ZorvelSDK::SDKCallbackListener::Create(
        [&](const std::string&, bool organic, const std::string& network, const std::string&) {
            inbox.Put(std::string("attribution ") + (organic ? "organic " : "paid ") + network);
        });
    auto reward = ZorvelSDK::OnRewardListener::Create(
        [&](double revenue) { inbox.Put("reward " + engine::toDotNetString(revenue)); });
    auto inters = ZorvelSDK::OnIntersListener::Create([&] { inbox.Put("interstitial closed"); });
    // The first callback is for a completed payment, the second for a failure with its code.
    auto pay = ZorvelSDK::OnPayListener::Create(
        [&](const std::string&, const std::string& product) { inbox.Put("payed " + product); },
        [&](std::int32_t code, const std::string&) {
            inbox.Put("pay error " + std::to_string(code));
        });
    auto login = ZorvelSDK::OnLoginListener::Create(
        [&](std::int32_t code, const std::string& uid) {
            inbox.Put("login " + std::to_string(code) + " " + uid);
        },
        [&](std::int32_t code, const std::string& error) {
            inbox.Put("login failed " + std::to_string(code) + " " + error);
        });
    // The requests mirror the script: two adverts for `closed` and `granted`, two payments for
    // `fail` and `success`, two logins for `ok` and `fail`. There is only one review, although the
    // script answers it twice.
    ASSERT_TRUE(ZorvelApp::GetInitState(attribution).ok());
    ASSERT_TRUE(ZorvelApp::ShowRewardVideoAd("k", reward).ok());
    ASSERT_TRUE(ZorvelApp::ShowRewardVideoAd("k", reward).ok());
    ASSERT_TRUE(ZorvelApp::ShowInterstitialAd("k", inters).ok());
    ZorvelSDK::Order gems("gems", "1", "", "", "");
    ASSERT_TRUE(ZorvelApp::Pay(gems, pay).ok());
    ASSERT_TRUE(ZorvelApp::Pay(gems, pay).ok());
    ASSERT_TRUE(ZorvelApp::Login(false, login).ok());
    ASSERT_TRUE(ZorvelApp::GuestLogin(login).ok());
    ASSERT_TRUE(ZorvelApp::AppReview().ok());
    // Letting the SDK go idle first gives weight to the check below: an answer sent without the
    // script would have arrived by then.
    ASSERT_TRUE(sdk->waitIdle(std::chrono::seconds(5)));
    EXPECT_TRUE(inbox.Items().empty()) << "everything waits for the script";

    ASSERT_FALSE(runner->prepare().has_value());
    BuildScene();
    // Nine answers find their request and the tenth does not, so the run ends as failed. The
    // advert closed early and the review add nothing to the inbox, which leaves seven entries.
    EXPECT_EQ(runner->run(*runtime, backend.get(), sdk), ScriptRunner::kFailed);
    // No waiting here: each answer had reached its listener when the runner
    // went on.
    EXPECT_EQ(inbox.Items(),
              (std::vector<std::string>{"attribution paid devsdk-network", "reward 0.01",
                                        "interstitial closed", "pay error -2", "payed gems",
                                        "login 1 uid-42", "login failed -1 login failed"}));
    // The first `sdk review done` used up the only notice, so the second has nothing to answer.
    EXPECT_EQ(output, std::vector<std::string>{
                          "line 10: sdk review done: no review notice is waiting for an answer"});
    EXPECT_EQ(runner->presenter()->reviewNotices(), 1);
    // The login with uid-42 still stands, although a later guest login failed.
    EXPECT_TRUE(ZorvelApp::CheckLogin().value());
}

}  // namespace
}  // namespace scripttest
