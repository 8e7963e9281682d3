// The audible button and the spinning coin in a real scene on the test
// clock: the button with the game's audio player and its clips, the coin
// with the shipped atlas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/core/AudioManager.h"
#include "game/core/SoundsEffect.h"
#include "game/shell/AniCoin.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UICallBack.h"
#include "game/shell/UniversalButton.h"
#include "game/shell/UniversalToggle.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using glintora::AudioManager;
using glintora::UniversalButton;

// Holds the harness scene, a canvas and helpers for adding a button and an audio player. The
// player is added by the test itself, so a test can also leave it out.
class UniversalButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mixer is reached through static calls rather than the fixture, so it is closed
        // before and after the test to keep one test's audio out of the next.
        engine::AudioMixer::close();
        glintora::RegisterShellComponents();
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::CanvasScaler>();
    }
    void TearDown() override { engine::AudioMixer::close(); }

    // The audio player as the scene has it: music and effect children and
    // every clip of the game.
    AudioManager& addAudio() {
        // The object and child names matter: effects() later looks up the path
        // AudioManager/Effect.
        GameObject& root = h.scene().createObject("AudioManager");
        root.addChild("BGM").addComponent<AudioSource>();
        root.addChild("Effect").addComponent<AudioSource>();
        // The object stays inactive until its component has its clips and volume. A component
        // added to an active object starts at once, here with an empty clip list.
        root.setActive(false);
        auto& audio = root.addComponent<AudioManager>();
        // Counts through the enum by number, FindRight included, so it relies on the effects being
        // numbered from 0 without gaps. An effect placed after FindRight would not be loaded.
        for (int e = 0; e <= static_cast<int>(glintora::SoundsEffect::FindRight); ++e) {
            auto clip = engine::AudioClip::load(
                "Sound/" + glintora::SoundsEffectName(static_cast<glintora::SoundsEffect>(e)));
            // Non-fatal on purpose: gtest's ASSERT macros return without a value and cannot be
            // used in a function that returns a reference. A clip that fails to load is reported
            // and left out of the list.
            EXPECT_TRUE(clip.ok());
            if (clip)
                audio.audioList.push_back(clip.value());
        }
        audio.SoundVolume = 1;
        root.setActive(true);
        return audio;
    }
    UniversalButton& addButton() {
        GameObject& b = canvas.addChild("btn");
        b.transform().setSize({300, 120});
        b.addComponent<engine::Image>();
        return b.addComponent<UniversalButton>();
    }
    // Call addAudio first, since it creates the child looked up here.
    AudioSource& effects() { return *h.find("AudioManager/Effect")->getComponent<AudioSource>(); }

    gametest::GameHarness h;
    // Initialised from h, so it must stay declared after it; members are built in declaration
    // order.
    GameObject& canvas = h.scene().createObject("Canvas");
};

TEST_F(UniversalButtonTest, AClickSoundsTheClickEffectBeforeTheWindowsListeners) {
    addAudio();
    UniversalButton& button = addButton();
    std::vector<std::string> seen;
    // The listener records what the effect source is playing at the moment it runs. If the sound
    // began only after the listeners, the list would hold "silent" instead of the clip name, and a
    // listener run twice would leave two entries.
    button.onClick.add([&] {
        seen.push_back(effects().isPlaying() && effects().clip() ? effects().clip()->name()
                                                                 : std::string("silent"));
    });
    h.step();
    ASSERT_TRUE(h.tap("Canvas/btn"));
    h.step();
    EXPECT_EQ(seen, std::vector<std::string>{"UniversalBtnClick"});
}

TEST_F(UniversalButtonTest, MutedEffectsPlayNothingButTheListenersStillRun) {
    AudioManager& audio = addAudio();
    // Muted before the click. The test then asks for an empty clip as well as silence, so
    // assigning the clip and merely not playing it would fail.
    audio.SetIsMute(true);
    UniversalButton& button = addButton();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });
    h.step();
    ASSERT_TRUE(h.tap("Canvas/btn"));
    h.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(effects().isPlaying());
    EXPECT_FALSE(effects().clip()) << "nothing was even assigned";
}

TEST_F(UniversalButtonTest, WithoutAnAudioPlayerTheClickStillWorks) {
    // No addAudio here: the scene has no AudioManager object when the button is tapped.
    UniversalButton& button = addButton();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });
    h.step();
    ASSERT_TRUE(h.tap("Canvas/btn"));
    h.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UniversalButtonTest, FromAPrefabItServesAsTheButtonOfAButtonField) {
    addAudio();
    // The btnCallback field names the child "btnOk", whose button component is a UniversalButton.
    // The field must resolve to that derived type for the window's callback to be reached by a
    // tap.
    auto prefab = engine::PrefabLoader::build(nlohmann::json::parse(R"({"name": "win",
        "components": [{"type": "UICallBack", "btnCallback": "btnOk"}],
        "children": [{"name": "btnOk", "rect": {"size": [300, 120]},
          "components": [{"type": "Image"}, {"type": "UniversalButton"}]}]})"),
                                              "test", "Prefabs/Test/win");
    ASSERT_TRUE(prefab.ok()) << prefab.error().message;
    // The built tree moves into the canvas, which makes the tap path Canvas/win/btnOk. The prefab
    // variable is not used after this.
    GameObject& win = canvas.addChild(std::move(prefab.value()));
    auto* cb = win.getComponent<glintora::UICallBack>();
    ASSERT_TRUE(cb && cb->btnCallback);
    EXPECT_TRUE(dynamic_cast<UniversalButton*>(cb->btnCallback.get()));
    int calls = 0;
    // Set after the window is built, so the button has to look up the callback when clicked and
    // not when it was wired.
    cb->callback = [&] { ++calls; };
    h.step();
    ASSERT_TRUE(h.tap("Canvas/win/btnOk"));
    h.step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(effects().isPlaying());
}

// Builds one coin with its image and samples the picture shown as frames pass.
class AniCoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Inactive while the parts are put together, so that the coin already has its image when
        // it starts and can show the first frame at once.
        coinObject.setActive(false);
        auto& img = coinObject.addComponent<engine::Image>();
        coin = &coinObject.addComponent<glintora::AniCoin>();
        coin->imgCoin = &img;
        coinObject.setActive(true);
    }
    // Reads the sprite on the image, which is what a player sees, and not the coin's own counter.
    std::string shown() { return coin->imgCoin->sprite.name; }
    // Sprite names seen at each tenth of a second, `count` times.
    std::vector<std::string> frames(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            // Sampled before stepping, so the first entry is the picture already showing and the
            // call ends one picture past its last entry: frames(4) from "1" returns 1 to 4 and
            // leaves "5" on screen.
            out.push_back(shown());
            h.step(6);  // 0.1 s at 60 frames a second
        }
        return out;
    }

    gametest::GameHarness h;  // 60 frames a second
    GameObject& coinObject = h.scene().createObject("coin");
    // Null until SetUp has added the component.
    glintora::AniCoin* coin = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(AniCoinTest, ShowsTheNineAtlasFramesInOrderAtTenFramesASecond) {
    ASSERT_TRUE(coin->spriteAtlas) << "Atlas/AniCoin loads";
    EXPECT_EQ(coin->spriteAtlas->spriteCount(), 9u);
    auto expected = coin->spriteAtlas->getSprite("1");
    // Stops the test here if the atlas has no sprite "1", because the result is dereferenced next.
    ASSERT_TRUE(expected);
    EXPECT_EQ(coin->imgCoin->sprite, *expected) << "the first frame at once";
    // Twelve samples go past the ninth picture, so the list also covers the wrap from "9" back to
    // "1". The coin is left showing "4".
    EXPECT_EQ(frames(12), (Names{"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3"}));
    // Between two changes the frame holds.
    h.step(3);
    // Three steps and then two more are 5/60 s, still short of 0.1 s, so "4" must hold. The sixth
    // step completes the tenth and brings "5".
    EXPECT_EQ(shown(), "4");
    h.step(2);
    EXPECT_EQ(shown(), "4");
    h.step(1);
    EXPECT_EQ(shown(), "5");
}

TEST_F(AniCoinTest, ResumesWhereItStoppedAfterTheObjectIsDisabled) {
    EXPECT_EQ(frames(4), (Names{"1", "2", "3", "4"}));
    EXPECT_EQ(shown(), "5");
    coinObject.setActive(false);
    // Two seconds would be 20 changes for a running coin, which is twice round the nine pictures
    // plus two: it would show "7", not "5".
    h.advance(2);
    EXPECT_EQ(shown(), "5");
    // The index is already one ahead of the picture on screen. That is why the list after
    // reactivation begins with "6", before a single frame has passed.
    EXPECT_EQ(coin->index, 6);
    coinObject.setActive(true);
    EXPECT_EQ(frames(7), (Names{"6", "7", "8", "9", "1", "2", "3"}));
}

TEST_F(AniCoinTest, SwitchingTheComponentOffAndOnKeepsOneSpeed) {
    EXPECT_EQ(frames(2), (Names{"1", "2"}));
    coin->setEnabled(false);
    // Twelve frames are 0.2 s, enough for two changes if the coin were still running.
    h.step(12);
    EXPECT_EQ(shown(), "3") << "stopped while switched off";
    coin->setEnabled(true);
    // A second animation running beside the first would skip pictures in this list. Like
    // reactivating the object, switching the component on shows the next picture at once.
    EXPECT_EQ(frames(4), (Names{"4", "5", "6", "7"})) << "one step per 0.1 s, not two";
}

}  // namespace

namespace {

// Builds a toggle window from JSON under a canvas and reads which of its two pictures is active.
class UniversalToggleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The JSON names its components by type string, so the types have to be registered before
        // a prefab is built.
        glintora::RegisterShellComponents();
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::CanvasScaler>();
    }
    // A sound switch as the settings window has it: the toggle with its two
    // pictures below it; `off` leaves out the off picture.
    engine::GameObject& build(bool startOn, bool withOff = true) {
        // The On and Off fields refer to children by name. Without withOff only the "Off" field is
        // dropped; the imgOff child is still made, so a test can check that nobody touches it.
        std::string json = R"({"name": "tglSound", "rect": {"size": [200, 100]},
            "components": [{"type": "Image"}, {"type": "Toggle", "isOn": )" +
                           std::string(startOn ? "true" : "false") +
                           R"(}, {"type": "UniversalToggle", "On": "imgOn")" +
                           (withOff ? R"(, "Off": "imgOff")" : "") + R"(}],
            "children": [{"name": "imgOn", "components": [{"type": "Image"}]},
                         {"name": "imgOff", "components": [{"type": "Image"}]}]})";
        auto built =
            engine::PrefabLoader::build(nlohmann::json::parse(json), "test", "Prefabs/Test/tgl");
        EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.error().message);
        // The canvas takes over the built object, and the returned reference is to the child in
        // the scene.
        return canvas.addChild(std::move(built.value()));
    }
    bool shown(const char* path) {
        // Reads the picture's own active flag, so the state of its parents does not matter.
        return h.find(std::string("Canvas/tglSound/") + path)->activeSelf();
    }

    gametest::GameHarness h;
    GameObject& canvas = h.scene().createObject("Canvas");
};

TEST_F(UniversalToggleTest, ShowsThePictureOfTheStateFromTheStartAndOnEveryChange) {
    for (bool startOn : {true, false}) {
        SCOPED_TRACE(startOn);
        GameObject& t = build(startOn);
        auto* toggle = t.getComponent<engine::Toggle>();
        // The JSON sets no toggleSelf, so the component has to find the Toggle beside it.
        ASSERT_EQ(t.getComponent<glintora::UniversalToggle>()->toggleSelf.get(), toggle)
            << "taken from its own object";
        h.step();
        EXPECT_EQ(shown("imgOn"), startOn);
        EXPECT_EQ(shown("imgOff"), !startOn);

        ASSERT_TRUE(h.tap("Canvas/tglSound"));  // a click flips it
        h.step();
        EXPECT_EQ(toggle->isOn(), !startOn);
        EXPECT_EQ(shown("imgOn"), !startOn);
        EXPECT_EQ(shown("imgOff"), startOn);

        toggle->setIsOn(startOn);  // and so does code
        // No frame passes between setIsOn and these checks, so the pictures must switch within the
        // call itself.
        EXPECT_EQ(shown("imgOn"), startOn);
        EXPECT_EQ(shown("imgOff"), !startOn);
        // Destruction takes effect at the end of a frame. Without the step, the next round would
        // build a second "tglSound" beside the old one and the path lookups could find the wrong
        // object.
        GameObject::destroy(&t);
        h.step();
    }
}

TEST_F(UniversalToggleTest, AnUnassignedPictureIsLeftAlone) {
    GameObject& t = build(true, false);
    h.step();
    EXPECT_TRUE(shown("imgOn"));
    // imgOff starts active like a newly built child, and here it stays so in both states, while
    // imgOn still follows the toggle.
    EXPECT_TRUE(shown("imgOff")) << "not assigned: not touched";
    t.getComponent<engine::Toggle>()->setIsOn(false);
    EXPECT_FALSE(shown("imgOn"));
    EXPECT_TRUE(shown("imgOff"));
}

}  // namespace
