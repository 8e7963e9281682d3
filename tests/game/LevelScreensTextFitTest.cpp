// Every text of the level windows has its glyphs and fits its box in every
// language, measured with the real fonts. With GLINTORA_SCREENSHOT_DIR set, each window is also
// saved there in each language (how docs/screenshots is made).

#include <cstdlib>

#include "LevelScreensFixture.h"
#include "WindowFit.h"
#include "engine/ui/Text.h"
#include "game/core/Language.h"

namespace gametest {
namespace {

class LevelScreensTextFit : public LevelScreensTest {
protected:
    void ExpectFits(const std::string& window) {
        ASSERT_NE(Window(window), nullptr) << window;
        ExpectReadable(Window(window)->gameObject());
    }
    void Shot(const char* shots, const std::string& name) {
        if (shots) {
            ASSERT_TRUE(harness->renderPng(std::string(shots) + "/" + name + ".png"));
        }
    }
};

TEST_F(LevelScreensTextFit, TheHudThePassAndFailScreensAndTheNoticeFitEveryLanguage) {
    Play(10, 3);
    // No rating window over the pass screen's picture.
    glintora::DataManager::Instance().playerData.isAppReviewed = true;
    ASSERT_TRUE(harness->renderPixels()) << "the real fonts measure from here on";
    const char* shots = std::getenv("GLINTORA_SCREENSHOT_DIR");
    for (int language : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        const std::string name = glintora::LanguageName(language);
        SCOPED_TRACE(name);
        glintora::DataManager::Instance().playerData.curLanguage = language;
        engine::Text::setDefaultLanguage(language);  // as the settings window does
        ASSERT_TRUE(glintora::EventManager::DispatchEvent(glintora::EventName::OnLanguageChange));
        for (const char* w : {"UILevelPass", "UILevelFail", "UIInterstitialAdsTip"})
            manager->CloseUI(w, false);
        manager->curLvFoundCount = 0;
        manager->curStarCount = 0;
        ASSERT_TRUE(glintora::EventManager::DispatchEvent(glintora::EventName::InitStage));
        // The longest bubble: the one-star count on skip.
        hud->OnSkip();
        harness->advance(0.2f);
        ExpectFits("UIMain");
        Shot(shots, "hud-" + name);
        // The pass screen in both layouts.
        Found(manager->curLvStarOneCount);
        hud->OnSkip();
        harness->advance(0.5f);
        ExpectFits("UILevelPass");
        Shot(shots, "pass-" + name);
        manager->CloseUI("UILevelPass", false);
        manager->curStarCount = 3;
        ASSERT_TRUE(manager->OpenUI("UILevelPass", true));
        harness->advance(0.5f);
        ExpectFits("UILevelPass");
        Shot(shots, "pass-three-stars-" + name);
        manager->CloseUI("UILevelPass", false);
        ASSERT_TRUE(manager->OpenUI("UILevelFail", true));
        harness->advance(0.5f);
        ExpectFits("UILevelFail");
        Shot(shots, "fail-" + name);
        manager->CloseUI("UILevelFail", false);
        ASSERT_TRUE(manager->OpenUI("UIInterstitialAdsTip", true));
        harness->advance(0.4f);
        ExpectFits("UIInterstitialAdsTip");
        Shot(shots, "interstitial-notice-" + name);
    }
}

}  // namespace
}  // namespace gametest
