// Every text of the settings, rating, feedback, shop, VIP and match windows
// fits its box and has every glyph in every language (the eleven of the
// settings list and Russian), measured and laid out with the real fonts;
// the open language list too, each name in its own script. With
// GLINTORA_SCREENSHOT_DIR set, each window is saved there in each language
// (how docs/screenshots is made).

#include <cstdlib>

#include "MetaFixture.h"
#include "engine/platform/Preferences.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Dropdown.h"
#include "game/core/Language.h"
#include "game/opponents/UIMora.h"
#include "game/opponents/UIMoraModelUnlock.h"
#include "game/opponents/UIMoraReward.h"
#include "game/screens/UIRate.h"
#include "game/screens/UISetting.h"

namespace gametest {
namespace {

// Holds the fit test's helpers. Popup opens a window, and Check gives it one more frame, measures
// it through ExpectFits and then saves its picture if a folder is set. A failed ASSERT in a helper
// ends only that helper, so the test body goes on after it, and the window name in Check's message
// tells which window was not there.
class MetaTextFit : public MetaTest {
protected:
    void ExpectFits(engine::GameObject& root) {
        // The cast gives null unless the measurer in use is the real font engine, so widths from
        // another measurer can't pass. The test must have called renderPixels before it gets here.
        auto* fonts = dynamic_cast<engine::TextEngine*>(engine::TextMeasurer::current());
        ASSERT_NE(fonts, nullptr) << "the real fonts";
        for (engine::Text* text : root.getComponentsInChildren<engine::Text>()) {
            // Empty and hidden texts are neither measured nor counted, so a panel has to be open
            // before its texts are covered.
            if (text->text.empty() || !text->gameObject().activeInHierarchy())
                continue;
            const auto box = text->transform().size();
            SCOPED_TRACE(root.name() + " " + text->gameObject().name() + ": " + text->text);
            // A wrapped text breaks at the box's width, so a long translation shows up as too many
            // lines in the height check below. Only an unwrapped one can run out sideways.
            if (!text->wrap) {
                EXPECT_LE(text->preferredWidth(), box.x);
            }
            EXPECT_LE(text->preferredHeight(), box.y);
            // Laid out with the widget's own style, alignment, wrap and box, because a text with a
            // missing glyph could still have a size that fits.
            const engine::TextBlock block{text->text, text->style(), text->alignment, text->wrap,
                                          box};
            EXPECT_FALSE(fonts->layout(block).anyMissing()) << "a glyph no font has";
            ++checked;
        }
    }
    void Check(const std::string& window, const std::string& shot) {
        glintora::UIBase* ui = Window(window);
        ASSERT_NE(ui, nullptr) << window;
        harness->step();  // a frame with what the test changed
        ExpectFits(ui->gameObject());
        if (shots) {
            ASSERT_TRUE(harness->renderPng(std::string(shots) + "/" + shot + ".png"));
        }
    }
    void Popup(const std::string& window) {
        ASSERT_TRUE(manager->OpenUI(window, true));
        harness->advance(1.2f);  // a pop-in, or a full window's fade-in
    }

    // Null when the variable is not set, which turns off every picture and leaves the measuring as
    // it is.
    const char* shots = std::getenv("GLINTORA_SCREENSHOT_DIR");
    int checked = 0;
};

TEST_F(MetaTextFit, EveryWindowFitsAndHasItsGlyphsInEveryLanguage) {
    engine::Preferences::reload();
    engine::Preferences::deleteAll();
    // Set after deleteAll, which would erase it, and before Start, so the game finds the same seed
    // on each run.
    engine::Preferences::setInt("moraSeed", 3);
    glintora::PlayerData record = Returning();
    record.TipsNum = 128;
    Start(record);
    ASSERT_TRUE(harness->renderPixels()) << "the real fonts measure from here on";
    // This pointer is used in every pass, although the window is closed and opened again in
    // between, so closing must keep the object alive.
    auto* setting = Open<glintora::UISetting>("UISetting");
    ASSERT_NE(setting, nullptr);
    // Twelve languages, with 11 left out; the count at the end of the test relies on this number.
    for (int language : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        const std::string name = glintora::LanguageName(language);
        SCOPED_TRACE(name);
        // Through the list where the list offers it, so every open window
        // re-lays at once; Russian only by the record.
        if (language <= 10) {
            setting->Change(language);
        } else {
            // The event carries no language, so the record must hold the new one before it is
            // sent.
            Record().curLanguage = language;
            ASSERT_TRUE(
                glintora::EventManager::DispatchEvent(glintora::EventName::OnLanguageChange));
        }
        harness->step();
        // Shows that the change reached both the settings and the home window; otherwise the pass
        // could measure the last language's texts.
        EXPECT_EQ(setting->txtTitle->text, Lang(6, language));
        EXPECT_EQ(TextAt("MainCanvas/UIHome/**/btnEasy/txtEasy")->text, Lang(51, language));
        Popup("UISetting");
        EXPECT_EQ(setting->txtCaption->text,
                  language <= 10 ? glintora::UISetting::LanguageOption(language) : "Русский");
        Check("UISetting", "settings-" + name);
        setting->dropdownLanguage->show();
        harness->step(2);
        ASSERT_TRUE(setting->dropdownLanguage->isExpanded());
        // The open list is measured by itself through list(), which is dereferenced only after
        // isExpanded has been asserted.
        ExpectFits(*setting->dropdownLanguage->list());
        if (shots) {
            ASSERT_TRUE(harness->renderPng(std::string(shots) + "/settings-list-" + name + ".png"));
        }
        setting->dropdownLanguage->hide();
        manager->CloseUI("UISetting", false);

        Popup("UIRate");
        if (auto* rate = manager->FindUI<glintora::UIRate>("UIRate"))
            rate->GetStars(4);
        Check("UIRate", "rate-" + name);
        manager->CloseUI("UIRate", false);
        Popup("UIFeedback");
        Check("UIFeedback", "feedback-" + name);
        manager->CloseUI("UIFeedback", false);
        Popup("UIShop");
        Check("UIShop", "shop-" + name);
        manager->CloseUI("UIShop", false);
        Popup("UIVip");
        Check("UIVip", "vip-" + name);
        manager->CloseUI("UIVip", false);

        Popup("UIChooseMoraGender");
        Check("UIChooseMoraGender", "mora-choose-" + name);
        manager->CloseUI("UIChooseMoraGender", false);
        auto mora = manager->GetUIComponent<glintora::UIMora>("UIMora", false);
        ASSERT_TRUE(mora);
        // Odd languages play "k" and even ones "h", so both opponents get laid out, though each
        // language sees just one of them.
        mora.value()->StartMatch(language % 2 ? "k" : "h");
        mora.value()->streak = 12;
        mora.value()->lives = 2;
        // Streak and lives were written straight into the fields, so the language event is sent
        // again to make the window lay out its texts with them.
        ASSERT_TRUE(glintora::EventManager::DispatchEvent(glintora::EventName::OnLanguageChange));
        harness->advance(1.2f);
        Check("UIMora", "mora-" + name);
        Popup("UIMoraFaild");
        Check("UIMoraFaild", "mora-fail-" + name);
        manager->CloseUI("UIMoraFaild", false);
        auto reward = manager->GetUIComponent<glintora::UIMoraReward>("UIMoraReward", true);
        ASSERT_TRUE(reward);
        // Cleared because each pass closes this window without collecting, and the last pass's
        // reward should not count in this one.
        reward.value()->amount = 0;
        reward.value()->Show(20, 125);
        harness->advance(0.6f);
        Check("UIMoraReward", "mora-reward-" + name);
        manager->CloseUI("UIMoraReward", false);
        auto unlock =
            manager->GetUIComponent<glintora::UIMoraModelUnlock>("UIMoraModelUnlock", true);
        ASSERT_TRUE(unlock);
        unlock.value()->Show("e");
        harness->advance(0.6f);
        Check("UIMoraModelUnlock", "mora-unlock-" + name);
        manager->CloseUI("UIMoraModelUnlock", false);
        manager->CloseUI("UIMora", false);
        // Brings home back after the match, so the next pass starts from the same screen as the
        // first.
        ASSERT_TRUE(manager->OpenUI("UIHome", false));
        harness->advance(0.6f);
        if (shots) {
            ASSERT_TRUE(harness->renderPng(std::string(shots) + "/home-relaid-" + name + ".png"));
        }
    }
    // 12 languages times 40 texts is 480, so at least 481 must have been measured. This catches
    // windows whose texts were skipped as empty or hidden.
    EXPECT_GT(checked, 12 * 40) << "the windows' texts were all looked at";
    engine::Preferences::deleteAll();
}

}  // namespace
}  // namespace gametest
