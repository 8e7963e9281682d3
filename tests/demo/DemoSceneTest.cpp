/*
 * Taps its way through the shipped demo scene and checks what the widgets show and how the
 * managers react. Each test builds its own harness, loads the scene with LoadShippedDemo and then
 * finds objects by their hierarchy path. Within a test the steps build on one another: a window
 * must be open before its parts are tapped, and clock advances between steps give animations time
 * to finish. Setting GLINTORA_DEMO_SHOTS to a folder also writes pictures of some states there;
 * without it those blocks are skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DemoFixture.h"
#include "GameHarness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Device.h"
#include "engine/resources/Material.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/demo/DemoComponents.h"
#include "game/shell/AniCoin.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace {

using glintora::UIManager;

// The shipped demo scene, driven through the real input path.
TEST(DemoScene, ButtonsShowAToastOpenAndCloseThePopUpAndVibrate) {
    gametest::GameHarness h(540, 960);
    // A fatal assertion inside the helper returns from the helper only, so this wrapper is what
    // ends the test when the scene cannot load.
    ASSERT_NO_FATAL_FAILURE(shelltest::LoadShippedDemo(h));
    UIManager* m = UIManager::Instance();
    ASSERT_NE(m, nullptr);

    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnToast"));
    ASSERT_TRUE(m->GetUIActive("UITips"));
    // The scene's audio player plays the music and every button clicks.
    const auto* music = h.find("AudioManager/BGM")->getComponent<engine::AudioSource>();
    const auto* effect = h.find("AudioManager/Effect")->getComponent<engine::AudioSource>();
    ASSERT_TRUE(music && effect);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(effect->isPlaying());
    // Checked first because the next line reads the clip's name through this pointer.
    ASSERT_TRUE(effect->clip());
    EXPECT_EQ(effect->clip()->name(), "UniversalBtnClick");
    h.advance(0.5f);

    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnDialog"));
    ASSERT_TRUE(m->GetUIActive("UIDemoDialog"));
    EXPECT_NE(h.find("PopCanvas/UIDemoDialog"), nullptr) << "a pop-up";
    h.advance(0.4f);
    if (const char* out = std::getenv("GLINTORA_DEMO_SHOTS")) {
        EXPECT_TRUE(h.renderPng((std::filesystem::path(out) / "demo-popup.png").string()));
    }

    // The pop-up's dim background swallows taps meant for the buttons below.
    int before = engine::Device::vibrationCount();
    // The tap's result is not asserted, since here the tap is meant not to reach the button; the
    // unchanged count is the check.
    h.tap("MainCanvas/Demo/btnVibrate");
    EXPECT_EQ(engine::Device::vibrationCount(), before);

    ASSERT_TRUE(h.tap("PopCanvas/UIDemoDialog/Panel/btnClose"));
    // Must be checked before the clock advances: the window stays active until its closing
    // animation has run.
    EXPECT_TRUE(m->GetUIActive("UIDemoDialog")) << "closing animates first";
    h.advance(0.4f);
    EXPECT_FALSE(m->GetUIActive("UIDemoDialog"));
    EXPECT_EQ(h.find("MainCanvas/Demo/txtStatus")->getComponent<engine::Text>()->text,
              "Pop-up closed");

    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnVibrate"));
    // Compared with the count taken before the swallowed tap, so the two taps together gave
    // exactly one vibration.
    EXPECT_EQ(engine::Device::vibrationCount(), before + 1);
    h.step();
    if (const char* out = std::getenv("GLINTORA_DEMO_SHOTS")) {
        EXPECT_TRUE(h.renderPng((std::filesystem::path(out) / "demo-vibrate.png").string()));
    }
}

// The widgets window opens from its button over the scene and closes from
// its own close button; every band of it loads.
TEST(DemoScene, WidgetsButtonOpensTheWidgetsWindowAndItsCloseButtonClosesIt) {
    gametest::GameHarness h(540, 960);
    ASSERT_NO_FATAL_FAILURE(shelltest::LoadShippedDemo(h));
    UIManager* m = UIManager::Instance();
    ASSERT_NE(m, nullptr);

    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnWidgets"));
    ASSERT_TRUE(m->GetUIActive("UIDemoWidgets"));
    h.advance(0.4f);
    // A missing band is a non-fatal failure that names the band, so the remaining ones are still
    // checked.
    for (const char* band : {"WidgetsSelect", "WidgetsInput", "WidgetsScroll", "WidgetsFx"})
        EXPECT_NE(h.find(std::string("PopCanvas/UIDemoWidgets/Panel/Rows/") + band), nullptr)
            << band;

    ASSERT_TRUE(h.tap("PopCanvas/UIDemoWidgets/Panel/btnClose"));
    h.advance(0.4f);
    EXPECT_FALSE(m->GetUIActive("UIDemoWidgets"));
    EXPECT_EQ(h.find("MainCanvas/Demo/txtStatus")->getComponent<engine::Text>()->text,
              "Widgets window closed");
}

}  // namespace

namespace {

// The effects band of the widgets window, used through the real input path.
TEST(DemoScene, EffectsBandAnimatesAndAnswersTaps) {
    gametest::GameHarness h(540, 960);
    ASSERT_NO_FATAL_FAILURE(shelltest::LoadShippedDemo(h));
    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnWidgets"));
    h.advance(0.4f);
    const std::string band = "PopCanvas/UIDemoWidgets/Panel/Rows/WidgetsFx/";
    // Looks the label up again on each call, so a check reads the text as it stands at that
    // moment.
    auto status = [&] {
        return h.find("PopCanvas/UIDemoWidgets/Panel/txtStatus")
            ->getComponent<engine::Text>()
            ->text;
    };
    auto text = [&](const char* path) {
        return h.find(band + path)->getComponent<engine::Text>()->text;
    };

    // The fills sweep and the label follows the radial one.
    auto* radial = h.find(band + "imgFillR/fill")->getComponent<engine::Image>();
    // Copied before the clock moves; the comparison below needs the sweep to be still rising half
    // a second later.
    const float before = radial->fillAmount;
    h.advance(0.5f);
    EXPECT_GT(radial->fillAmount, before);
    // Adding 0.5 before the cast rounds to the nearest whole percent: a fill of 0.637 gives 64.2,
    // which is cut to 64.
    EXPECT_EQ(text("txtFill"),
              "Fill " + std::to_string(static_cast<int>(radial->fillAmount * 100 + 0.5f)) + "%");

    // The spotlight's hole breathes on a private copy of the shared material.
    auto* spot = h.find(band + "Spot/imgSpot")->getComponent<engine::Image>();
    auto shared = engine::Resources::loadMaterial("Materials/GuideMask");
    ASSERT_TRUE(shared.ok());
    // Compares which material is held, not its values, because changing the shared one would show
    // in every image that uses it.
    EXPECT_NE(spot->material, shared.value());
    const float radius = spot->material->getFloat("_Silder");
    h.advance(0.3f);
    EXPECT_LT(spot->material->getFloat("_Silder"), radius);
    ASSERT_TRUE(h.tap(band + "Spot/imgSpot"));
    h.advance(0.5f);
    EXPECT_EQ(status(), "Spotlight on the star");
    // Compared exactly: after half a second the centre must have arrived at its target, not just
    // be close to it.
    EXPECT_EQ(spot->material->getVector("_Center"), (engine::Vector4{-60, 60, 0, 0}));

    // The burst button, the animation's events and the coin.
    ASSERT_TRUE(h.tap(band + "btnBurst"));
    EXPECT_EQ(status(), "Particle burst: 36 stars");
    EXPECT_GT(h.find(band + "psBurst")->getComponent<engine::ParticleSystem>()->particleCount(), 0);
    h.advance(1.3f);
    // Asks only that the count has changed, so the test does not depend on how many events fell
    // before this moment.
    EXPECT_NE(text("txtEvents"), "Events: 0") << "the heart's animation event reached the relay";

    auto* coin = h.find(band + "imgCoin")->getComponent<glintora::AniCoin>();
    ASSERT_TRUE(h.tap(band + "imgCoin"));
    EXPECT_FALSE(coin->enabled());
    // Taken after the tap, so whichever frame the coin had reached is the one it must still show
    // half a second later.
    const std::string frame = coin->imgCoin->sprite.name;
    h.advance(0.5f);
    EXPECT_EQ(coin->imgCoin->sprite.name, frame) << "paused";

    // The click-sound switch mutes the effects and shows its off picture.
    ASSERT_TRUE(h.tap(band + "tglSound"));
    EXPECT_FALSE(h.find(band + "tglSound/imgOn")->activeSelf());
    EXPECT_TRUE(h.find(band + "tglSound/imgOff")->activeSelf());
    EXPECT_EQ(status(), "Click sounds muted: buttons still work");
    // Fatal on null, because the next line calls through the instance.
    ASSERT_NE(glintora::AudioManager::Instance.get(), nullptr);
    EXPECT_TRUE(glintora::AudioManager::Instance->IsMute());
    if (const char* out = std::getenv("GLINTORA_DEMO_SHOTS")) {
        EXPECT_TRUE(h.renderPng((std::filesystem::path(out) / "widgets-fx.png").string()));
    }
}

}  // namespace
