// The animator on the test clock: named states loaded from content, tracks
// on the object and its children, looping and one-shot states, and
// animation events reaching methods that components expose by name.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

// What an animation event delivered, and when (engine time).
struct Call {
    std::string method;
    std::string text;
    int number = 0;
    float value = 0;
    double at = 0;
};

// Turns event deliveries into Call entries in a vector the test owns. Five of its six methods are
// exposed by name and Secret is not, which lets the tests tell exposure apart from mere existence.
class Recorder : public Component, public AnimationEventReceiver {
    ENGINE_COMPONENT(Recorder)
public:
    // Not owned, and must be set before the first event arrives, because the methods write
    // straight through it.
    std::vector<Call>* calls = nullptr;
    Animator* switchTo = nullptr;  // Hop plays "Other" on it

    void Hit() { calls->push_back({"Hit", "", 0, 0, Time::time()}); }
    void Say(const std::string& s) { calls->push_back({"Say", s, 0, 0, Time::time()}); }
    void Count(int n) { calls->push_back({"Count", "", n, 0, Time::time()}); }
    void Weigh(float f) { calls->push_back({"Weigh", "", 0, f, Time::time()}); }
    // Records itself before switching, so Hop stands in the list ahead of anything the new state
    // delivers. Without a switchTo it only records.
    void Hop() {
        calls->push_back({"Hop", "", 0, 0, Time::time()});
        if (switchTo)
            (void)switchTo->Play("Other");
    }
    // Not exposed: an event of this name must not reach it.
    void Secret() { calls->push_back({"Secret", "", 0, 0, Time::time()}); }

    // The signature of each method decides which argument of the event it receives: none, the
    // string, the whole number or the float.
    void exposeAnimationEvents(AnimationEventMethods& m) override {
        m.add("Hit", *this, &Recorder::Hit);
        m.add("Say", *this, &Recorder::Say);
        m.add("Count", *this, &Recorder::Count);
        m.add("Weigh", *this, &Recorder::Weigh);
        m.add("Hop", *this, &Recorder::Hop);
    }
};

// Counts log lines at warning level or above containing a fragment.
class Warnings {
public:
    Warnings() {
        // The listener captures this object, so it has to be removed in the destructor before the
        // object goes away.
        id_ = Log::addListener([this](const LogEntry& e) {
            if (e.level >= LogLevel::Warning)
                lines.push_back(e.message);
        });
    }
    ~Warnings() { Log::removeListener(id_); }
    int count(const std::string& fragment) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line counts once even when it holds the fragment twice.
        for (const auto& l : lines)
            n += l.find(fragment) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    Log::ListenerId id_ = 0;
};

// A controller that does not parse fails the test and comes back as null. Text that is not JSON at
// all throws earlier, in the json library.
std::shared_ptr<const AnimatorController> controllerFrom(const std::string& text) {
    auto parsed = AnimatorController::parse(nlohmann::json::parse(text), "test.json");
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message);
    return parsed.ok() ? parsed.value() : nullptr;
}

class AnimatorTest : public ::testing::Test {
protected:
    // 10 frames a second keeps event times on frame boundaries readable.
    SceneHarness h{1080, 1920, 0.1f};
    // Members are initialised in the order they are declared, so h has to stay above root, whose
    // object lives in the harness's scene.
    GameObject& root = h.scene().createObject("root");
    std::vector<Call> calls;

    // The object is off while its components are added, so the animator is first enabled with its
    // controller already set and the recorder with its list. Switching it on then starts the
    // default state. The returned reference belongs to a component of root.
    Animator& animate(const std::string& text, bool withRecorder = true) {
        root.setActive(false);
        if (withRecorder)
            root.addComponent<Recorder>().calls = &calls;
        auto& a = root.addComponent<Animator>();
        a.setController(controllerFrom(text));
        root.setActive(true);
        return a;
    }
};

// One second, not looping, with tracks on the object itself, on two levels of children and on a
// sibling. The alpha track has its first key at 0.5, which tests what shows before a track begins.
constexpr const char* kPose = R"({"defaultState": "Pose", "states": {"Pose": {"length": 1,
  "tracks": [
    {"property": "position", "keys": [[0, [0, 0]], [1, [100, -50]]]},
    {"path": "arm", "property": "rotation", "keys": [[0, 0], [0.5, 90], [1, 0]]},
    {"path": "arm", "property": "scale", "keys": [[0, 1], [1, 3]]},
    {"path": "arm/hand", "property": "alpha", "keys": [[0.5, 1], [1, 0]]},
    {"path": "arm/hand", "property": "sprite",
     "keys": [[0, {"kind": "Shape", "shape": "Circle"}], [0.55, {"kind": "Shape", "shape": "Star"}]]},
    {"path": "badge", "property": "active", "keys": [[0, false], [0.25, true], [0.75, false]]}]}}})";

TEST_F(AnimatorTest, TracksMoveTheObjectAndItsChildrenOverTheState) {
    GameObject& arm = root.addChild("arm");
    Image& hand = arm.addChild("hand").addComponent<Image>();
    GameObject& badge = root.addChild("badge");
    Animator& a = animate(kPose, false);
    EXPECT_EQ(a.currentState(), "Pose") << "the default state starts on enable";
    EXPECT_TRUE(a.isPlaying());

    struct Sample {
        float at;
        float x, y, rotation, scale, alpha;
        ShapeKind shape;
        bool badge;
    };
    // Worked from the keys above. At 0.7 the position is 70 % of (100, -50); the rotation is 0.2 s
    // into its 0.5 s way back, 90 - 36 = 54; the scale is 1 + 0.7 * 2 = 2.4; alpha is 1 - 0.2 /
    // 0.5 = 0.6. Sprite and active do not blend but switch at their keys, so the star shows from
    // 0.55 and the badge is on from 0.25 to 0.75.
    const Sample samples[] = {
        {0.0f, 0, 0, 0, 1, 1, ShapeKind::Circle, false},
        {0.3f, 30, -15, 54, 1.6f, 1, ShapeKind::Circle, true},
        {0.5f, 50, -25, 90, 2, 1, ShapeKind::Circle, true},
        {0.7f, 70, -35, 54, 2.4f, 0.6f, ShapeKind::Star, true},
        {1.0f, 100, -50, 0, 3, 0, ShapeKind::Star, false},
        {1.5f, 100, -50, 0, 3, 0, ShapeKind::Star, false},  // held after the end
    };
    float now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // The samples hold times since the start, so the clock moves by the difference. The first
        // sample needs no frame at all: the pose at 0 must already be there after enabling.
        if (s.at > now)
            h.advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(root.transform().localPosition().x, s.x, 1e-3);
        EXPECT_NEAR(root.transform().localPosition().y, s.y, 1e-3);
        EXPECT_NEAR(arm.transform().localEulerAngles().z, s.rotation, 1e-3);
        EXPECT_NEAR(arm.transform().localScale().x, s.scale, 1e-3);
        EXPECT_NEAR(arm.transform().localScale().y, s.scale, 1e-3);
        EXPECT_NEAR(hand.color.a, s.alpha, 1e-3);
        EXPECT_EQ(hand.sprite.shape, s.shape);
        EXPECT_EQ(badge.activeSelf(), s.badge);
    }
    EXPECT_FALSE(a.isPlaying()) << "a one-shot state stops at its end";
}

TEST_F(AnimatorTest, ALoopingStateWrapsAndPlayRestartsOrSwitchesStates) {
    // Neither state gives a length, so each lasts until its last key: 1 s for Spin and 0.5 s for
    // Grow.
    Animator& a = animate(R"({"defaultState": "Spin", "states": {
        "Spin": {"loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 100]]}]},
        "Grow": {"tracks": [{"property": "scale", "keys": [[0, 1], [0.5, 2]]}]}}})");
    // Two full rounds and a half: halfway from 0 to 100 is 50.
    h.advance(2.5f);
    EXPECT_NEAR(root.transform().localEulerAngles().z, 50, 1e-3);
    EXPECT_TRUE(a.isPlaying());

    ASSERT_TRUE(a.Play("Grow"));
    EXPECT_EQ(a.currentState(), "Grow");
    // 0.2 s of the 0.5 s is 40 % of the way from 1 to 2, so 1.4.
    h.advance(0.2f);
    EXPECT_NEAR(root.transform().localScale().x, 1.4f, 1e-3);
    EXPECT_NEAR(root.transform().localEulerAngles().z, 50, 1e-3) << "Spin no longer drives it";
    ASSERT_TRUE(a.Play("Grow"));
    // No frame runs between the call and this check, so Play itself has to apply the state's first
    // pose.
    EXPECT_NEAR(root.transform().localScale().x, 1, 1e-3) << "playing again starts over";

    Warnings w;
    EXPECT_FALSE(a.Play("grow")) << "names are exact";
    EXPECT_EQ(w.count("no state 'grow'"), 1);
    EXPECT_EQ(a.currentState(), "Grow") << "an unknown state changes nothing";
    // The clock has stood still since Grow was restarted, so this half second takes it exactly to
    // its last key. It also shows that the refused Play left the state running.
    h.advance(0.5f);
    EXPECT_NEAR(root.transform().localScale().x, 2, 1e-3);

    a.speed = 2;
    ASSERT_TRUE(a.Play("Spin"));
    // At double speed 0.2 s of engine time is 0.4 s of the state, so 40 of the 100 degrees.
    h.advance(0.2f);
    EXPECT_NEAR(root.transform().localEulerAngles().z, 40, 1e-3) << "speed scales the clock";
}

TEST_F(AnimatorTest, EventsCallTheNamedMethodsWithTheirArgumentsAtTheirTimes) {
    animate(R"({"defaultState": "Swing", "states": {"Swing": {"length": 1, "loop": true,
        "events": [{"time": 0, "function": "Hit"},
                   {"time": 0.3, "function": "Say", "string": "play", "int": 4},
                   {"time": 0.5, "function": "Count", "int": 7},
                   {"time": 0.5, "function": "Weigh", "float": 2.5},
                   {"time": 1, "function": "Hit"}]}}})");
    h.step(1);  // 0.1 s
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "Hit");
    // The time is read inside the called method, so it is that of the frame delivering the event,
    // not the 0 written in the state.
    EXPECT_NEAR(calls[0].at, 0.1, 1e-6) << "an event at 0 fires on the first frame";
    // Completes the first round at 1.0 s. By then six calls are due: Hit, Say, Count, Weigh, the
    // Hit at the end and the Hit that opens the next round.
    h.advance(0.9f);
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].method, "Say");
    EXPECT_EQ(calls[1].text, "play") << "a string method takes the string";
    EXPECT_NEAR(calls[1].at, 0.3, 1e-4);
    // Count and Weigh share the time 0.5 and arrive in the order the state lists them.
    EXPECT_EQ(calls[2].method, "Count");
    EXPECT_EQ(calls[2].number, 7);
    EXPECT_EQ(calls[3].method, "Weigh");
    EXPECT_FLOAT_EQ(calls[3].value, 2.5f);
    EXPECT_NEAR(calls[2].at, 0.5, 1e-4);
    // The end of one round and the start of the next are one instant.
    EXPECT_EQ(calls[4].method, "Hit");
    EXPECT_EQ(calls[5].method, "Hit");
    EXPECT_NEAR(calls[4].at, 1.0, 1e-4);
    EXPECT_NEAR(calls[5].at, 1.0, 1e-4);

    h.advance(1.0f);
    std::vector<std::string> round;
    // Starts after the first six calls. The second round's opening Hit is among those, so this
    // second adds Say, Count and Weigh, then the closing Hit and the opening Hit of the third
    // round.
    for (std::size_t i = 6; i < calls.size(); ++i)
        round.push_back(calls[i].method);
    EXPECT_EQ(round, (std::vector<std::string>{"Say", "Count", "Weigh", "Hit", "Hit"}))
        << "each event once per round";
}

TEST_F(AnimatorTest, AFrameLongerThanARoundFiresEachPassedEventOncePerRound) {
    Animator& a = animate(R"({"defaultState": "Tick", "states": {"Tick": {"length": 0.5,
        "loop": true, "events": [{"time": 0.25, "function": "Count", "int": 1}]}}})");
    // Called on the animator directly to get one single step, where the harness would split the
    // time into frames of 0.1 s. With rounds of 0.5 s the event falls at 0.25, 0.75 and 1.25; the
    // next would be at 1.75, and 1.6 leaves 0.1 s in the fourth round.
    a.advance(1.6f);  // three rounds and a part
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_NEAR(a.stateTime(), 0.1f, 1e-4);
}

TEST_F(AnimatorTest, AnEventThatSwitchesStatesEndsTheOldStatesEvents) {
    // Secret shares the time of Hop, so the switch has to cut off even an event due at the same
    // moment, not just the later Hit.
    Animator& a = animate(R"({"defaultState": "Main", "states": {
        "Main": {"length": 1, "events": [{"time": 0.2, "function": "Hop"},
                                         {"time": 0.2, "function": "Secret"},
                                         {"time": 0.4, "function": "Hit"}]},
        "Other": {"length": 1, "events": [{"time": 0.1, "function": "Say", "string": "other"}]}}})");
    // Can be set only now, because animate creates the animator; no frame has run yet, so Hop
    // cannot have fired.
    root.getComponent<Recorder>()->switchTo = &a;
    Warnings w;
    // Hop fires at 0.2 and Other's own event 0.1 s after that. Running on to 0.6 passes 0.4, where
    // Main's Hit would have shown up.
    h.advance(0.6f);
    std::vector<std::string> seen;
    // Joins method and text so that one string checks both: Say with "other" becomes "Sayother".
    for (const auto& c : calls)
        seen.push_back(c.method + c.text);
    EXPECT_EQ(seen, (std::vector<std::string>{"Hop", "Sayother"}))
        << "Main's later events do not fire once Other plays";
    EXPECT_EQ(a.currentState(), "Other");
    EXPECT_EQ(w.count("Secret"), 0) << "the switch came first";
}

TEST_F(AnimatorTest, AnEventNoComponentExposesIsLoggedAndSkipped) {
    // The Hit after Secret shows that an event without a receiver does not hold up the ones that
    // follow.
    animate(R"({"defaultState": "S", "states": {"S": {"length": 1,
        "events": [{"time": 0.1, "function": "Secret"}, {"time": 0.2, "function": "Hit"}]}}})");
    Warnings w;
    h.advance(0.5f);
    ASSERT_EQ(calls.size(), 1u) << "an unexposed method is never called by name";
    EXPECT_EQ(calls[0].method, "Hit");
    EXPECT_EQ(w.count("no component receives the event 'Secret'"), 1);
}

// Runs the animator on files written to a temporary content folder, so that controllers and
// prefabs are found by path through Resources.
class AnimatorContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Prefabs name their components by type, so the types have to be registered before one is
        // loaded.
        registerEngineComponents();
        ComponentRegistry::add<Recorder>();
        Resources::setRoot(dir.path() / "content");
    }
    // The root is shared by the whole process; left as it is, later tests would look for their
    // content in this test's folder.
    void TearDown() override { Resources::setRoot({}); }
    // The path is relative to the content folder and includes the extension. The stream is a
    // temporary that closes at the end of its statement, so the file is complete when write
    // returns.
    void write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / "content" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Declared before h and therefore destroyed after it, so the folder outlasts the scene.
    testsupport::TempDir dir;
    SceneHarness h{1080, 1920, 0.1f};
};

TEST_F(AnimatorContent, APrefabNamesItsControllerByPath) {
    write("Animations/Blink.json", R"({"defaultState": "Blink", "states": {"Blink": {
        "loop": true, "tracks": [{"path": "eye", "property": "active",
                                   "keys": [[0, true], [0.5, false], [1, true]]}]}}})");
    // The controller is named relative to the content root and without the .json of the file
    // written above.
    write("Prefabs/Face.json", R"({"name": "Face", "components": [
        {"type": "Animator", "controller": "Animations/Blink"}],
        "children": [{"name": "eye", "components": [{"type": "Image"}]}]})");
    auto prefab = Resources::loadPrefab("Prefabs/Face");
    ASSERT_TRUE(prefab.ok()) << prefab.error().message;
    GameObject& face = GameObject::instantiate(*prefab.value());
    Animator* a = face.getComponent<Animator>();
    ASSERT_TRUE(a && a->controllerAsset());
    EXPECT_EQ(a->currentState(), "Blink");
    GameObject* eye = face.find("eye");
    // 0.6 s is past the key at 0.5 that hides the eye. The next 0.5 s leads to 1.1, which is 0.1 s
    // into the second round, where it shows again.
    h.advance(0.6f);
    EXPECT_FALSE(eye->activeSelf());
    h.advance(0.5f);
    EXPECT_TRUE(eye->activeSelf());

    // A copy not yet in any scene loads its controller when first played.
    std::unique_ptr<GameObject> detached = prefab.value()->clone();
    Animator* inert = detached->getComponent<Animator>();
    ASSERT_FALSE(inert->controllerAsset());
    EXPECT_TRUE(inert->Play("Blink"));
    EXPECT_TRUE(inert->isPlaying());
}

TEST_F(AnimatorContent, ABrokenControllerIsLoggedWithItsFileAndPlace) {
    write("Animations/Bad.json", R"({"states": {"S": {"tracks": [
        {"property": "colour", "keys": [[0, 1]]}]}}})");
    Warnings w;
    GameObject& o = h.scene().createObject("o");
    // Off until the path is set, so that enabling the object is what tries to load the file, with
    // the log listener already in place.
    o.setActive(false);
    auto& a = o.addComponent<Animator>();
    a.controller = "Animations/Bad";
    o.setActive(true);
    EXPECT_FALSE(a.controllerAsset());
    // The message names the file, the place inside its JSON and the reason, and must appear just
    // once.
    EXPECT_EQ(w.count("content/Animations/Bad.json: /states/S/tracks/0/property: unknown "
                      "property 'colour'"),
              1);
    EXPECT_FALSE(a.Play("S")) << "nothing to play, no crash";
    // Frames without a controller have to pass quietly as well.
    h.step(3);
}

TEST(AnimatorControllerParse, RefusesMalformedStates) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each text breaks one rule, paired with the place and reason the parser must report. In the
    // second the key times go from 0.5 back to 0.2, so the later key, index 1, is blamed. The last
    // expectation ends after the place, leaving the wording of the sprite error open.
    const Case cases[] = {
        {R"({"states": {"S": {"loops": true}}})", "/states/S/loops: unknown key"},
        {R"({"states": {"S": {"tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]}}})",
         "/states/S/tracks/0/keys/1: key times must not go back"},
        {R"({"states": {"S": {"tracks": [{"property": "alpha", "keys": [[0, "high"]]}]}}})",
         "/states/S/tracks/0/keys/0/1: expected a number"},
        {R"({"states": {"S": {"tracks": [{"property": "active", "keys": [[0, 1]]}]}}})",
         "/states/S/tracks/0/keys/0/1: expected true or false"},
        {R"({"states": {"S": {"tracks": [{"property": "position", "keys": [[-1, [0, 0]]]}]}}})",
         "/states/S/tracks/0/keys/0: a key's time is 0 or more"},
        {R"({"states": {"S": {"length": 0.5, "events": [{"time": 1, "function": "Hit"}]}}})",
         "/states/S/length: shorter than its last key or event"},
        {R"({"states": {"S": {"events": [{"time": 1}]}}})",
         "/states/S/events/0/function: expected a method name"},
        {R"({"states": {"S": {"events": [{"time": 1, "function": "F", "int": 1.5}]}}})",
         "/states/S/events/0/int: expected a whole number"},
        {R"({"defaultState": "T", "states": {"S": {}}})", "/defaultState: no state named 'T'"},
        {R"({"states": {"S": {"tracks": [{"property": "sprite", "keys": [[0, "Atlas/None:x"]]}]}}})",
         "/states/S/tracks/0/keys/0/1: "},
    };
    for (const Case& c : cases) {
        auto parsed = AnimatorController::parse(nlohmann::json::parse(c.json), "f.json");
        // Fatal, because the error is read next and exists only when parsing failed.
        ASSERT_FALSE(parsed.ok()) << c.json;
        // Looks for the file name, place and reason as one connected piece; text after it may
        // vary.
        EXPECT_NE(parsed.error().message.find(std::string("f.json: ") + c.error), std::string::npos)
            << parsed.error().message;
    }
}

}  // namespace
