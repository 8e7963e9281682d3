// Every text of the shell's windows fits its box in every language, measured
// with the real fonts. With GLINTORA_SCREENSHOT_DIR set, each window is also
// saved there in each language (how docs/screenshots is made).

#include <gtest/gtest.h>

#include <cstdlib>

#include "GameFixture.h"
#include "WindowFit.h"
#include "engine/ui/Text.h"
#include "game/core/EventName.h"
#include "game/core/Language.h"

namespace gametest {
namespace {

// Opens the home window, the offline notice and the stage list in one language after another and
// compares the preferred size of each non-empty text with its box. Both tests start the game once,
// render once so that the real fonts are used, and then switch language in place instead of
// restarting. A switch has to reach both the player record, which the game reads its language
// from, and the default language of engine::Text, which the fonts follow. Screenshots are an extra
// that does not affect the checks.
class TextFit : public GameTest {};

TEST_F(TextFit, TheHomeWindowAndTheOfflineNoticeFitEveryLanguage) {
    WriteReturningPlayer(Returning());
    StartGame();
    ASSERT_TRUE(harness->renderPixels()) << "the real fonts measure from here on";
    // Null when the variable is not set; the pictures are then skipped and the measuring runs just
    // the same.
    const char* shots = std::getenv("GLINTORA_SCREENSHOT_DIR");
    // Keeps the game offline for the whole test, the state the notice is meant for.
    engine::Application::setReachabilityOverride(engine::NetworkReachability::NotReachable);
    for (int language : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        const std::string name = glintora::LanguageName(language);
        SCOPED_TRACE(name);
        glintora::DataManager::Instance().playerData.curLanguage = language;
        engine::Text::setDefaultLanguage(language);  // as the settings window does
        // The home window stays open across languages, so it has to be told to rewrite its texts.
        // The stage list test sends no such event because it reopens its window each time.
        ASSERT_TRUE(glintora::EventManager::DispatchEvent(glintora::EventName::OnLanguageChange));
        // Closes the notice left from the previous language, so that it is opened anew in this one
        // and does not cover the home window's picture.
        manager->CloseUI("UINoNetwork", false);
        harness->advance(1);  // the home window's fade-in
        if (shots) {
            ASSERT_TRUE(harness->renderPng(std::string(shots) + "/home-" + name + ".png"));
        }
        manager->GetNoNetwork();
        harness->advance(0.5f);  // the notice's pop-in
        if (shots) {
            ASSERT_TRUE(harness->renderPng(std::string(shots) + "/no-network-" + name + ".png"));
        }
        for (const char* window : {"UIHome", "UINoNetwork"}) {
            ExpectGlyphs(Window(window)->gameObject());
            for (engine::Text* text :
                 Window(window)->gameObject().getComponentsInChildren<engine::Text>()) {
                if (text->text.empty())
                    continue;
                const auto box = text->transform().size();
                SCOPED_TRACE(std::string(window) + " " + text->gameObject().name() + ": " +
                             text->text);
                // A wrapped text breaks at the box's width, so too long a translation shows up as
                // extra height. In a box 300 wide, a line of 320 fails here if unwrapped; if
                // wrapped, it fails only when its second line exceeds the box's height.
                if (!text->wrap) {
                    EXPECT_LE(text->preferredWidth(), box.x);
                }
                EXPECT_LE(text->preferredHeight(), box.y);
            }
        }
    }
}

TEST_F(TextFit, TheStageListFitsEveryLanguageInEveryMode) {
    glintora::PlayerData record = Returning();
    // With four levels open and stars on the first three, the normal list shows starred, open and
    // locked buttons together.
    record.UnlockHightestFindItemsLevel = 4;
    WriteReturningPlayer(record);
    StartGame();
    ASSERT_TRUE(harness->renderPixels()) << "the real fonts measure from here on";
    const char* shots = std::getenv("GLINTORA_SCREENSHOT_DIR");
    // Set after start-up, which fills the star map itself; each reopening below then shows these
    // values.
    glintora::DataManager::Instance().levelStarsConfig.Set(1, 3);
    glintora::DataManager::Instance().levelStarsConfig.Set(2, 2);
    glintora::DataManager::Instance().levelStarsConfig.Set(3, 1);
    for (int language : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        const std::string name = glintora::LanguageName(language);
        glintora::DataManager::Instance().playerData.curLanguage = language;
        engine::Text::setDefaultLanguage(language);
        for (auto type : {glintora::LevelType::Normal, glintora::LevelType::Special,
                          glintora::LevelType::Strengthen}) {
            SCOPED_TRACE(name + " " + std::to_string(static_cast<int>(type)));
            manager->CloseUI("UIStageList", false);
            // The list takes its mode from this field when it opens, so the old window is closed
            // first and the type set before OpenUI.
            manager->curLevelType = type;
            ASSERT_TRUE(manager->OpenUI("UIStageList", true));
            harness->advance(1);  // the pop-in
            if (shots && type == glintora::LevelType::Normal) {
                ASSERT_TRUE(
                    harness->renderPng(std::string(shots) + "/stage-list-" + name + ".png"));
            }
            // The brain teasers' tiles, once, in English.
            if (shots && type == glintora::LevelType::Strengthen && name == "EN") {
                ASSERT_TRUE(harness->renderPng(std::string(shots) + "/stage-list-hard.png"));
            }
            ExpectGlyphs(Window("UIStageList")->gameObject());
            for (engine::Text* text :
                 Window("UIStageList")->gameObject().getComponentsInChildren<engine::Text>()) {
                if (text->text.empty())
                    continue;
                const auto box = text->transform().size();
                SCOPED_TRACE(text->gameObject().name() + ": " + text->text);
                // Width is checked here without looking at wrap, so each text in the list has to
                // fit on its preferred width as well as its height.
                EXPECT_LE(text->preferredWidth(), box.x);
                EXPECT_LE(text->preferredHeight(), box.y);
            }
        }
    }
}

}  // namespace
}  // namespace gametest
