// The hint, tutorial, skip, thank-you and count windows read well in every
// language: each text has its glyphs and fits its box, measured with the
// real fonts. With GLINTORA_SCREENSHOT_DIR set, each window is also saved
// there in each language (how docs/screenshots is made).

#include <cstdlib>

#include "PictureFixture.h"
#include "WindowFit.h"
#include "game/core/Language.h"
#include "game/screens/UIImgTxtTips.h"
#include "game/screens/UISKip.h"

namespace gametest {
namespace {

class DialogsTextFit : public PictureTest {
protected:
    void Shot(const char* shots, const std::string& name) {
        if (shots) {
            ASSERT_TRUE(harness->renderPng(std::string(shots) + "/" + name + ".png"));
        }
    }
    void Check(const std::string& window) {
        ASSERT_NE(Window(window), nullptr) << window;
        ExpectReadable(Window(window)->gameObject());
    }
};

TEST_F(DialogsTextFit, TheDialogsAndTheTutorialReadInEveryLanguage) {
    PlayPicture(5, 1);
    ASSERT_TRUE(harness->renderPixels()) << "the real fonts measure from here on";
    const char* shots = std::getenv("GLINTORA_SCREENSHOT_DIR");
    glintora::PlayerData& record = glintora::DataManager::Instance().playerData;
    for (int language : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        const std::string name = glintora::LanguageName(language);
        SCOPED_TRACE(name);
        record.curLanguage = language;
        engine::Text::setDefaultLanguage(language);
        ASSERT_TRUE(glintora::EventManager::DispatchEvent(glintora::EventName::OnLanguageChange));
        for (const char* w : {"UISKip", "UIExpect", "UIGuide", "UILevelTips"})
            manager->CloseUI(w, false);

        // The skip dialog in both of its forms.
        for (double tips : {1.0, 3.0}) {
            record.TipsNum = tips;
            manager->CloseUI("UISKip", false);
            ASSERT_TRUE(manager->OpenUI("UISKip", true));
            harness->advance(0.5f);
            Check("UISKip");
            Shot(shots, std::string(tips > 1 ? "skip-" : "skip-advert-") + name);
        }
        manager->CloseUI("UISKip", false);

        ASSERT_TRUE(manager->OpenUI("UIExpect", true));
        harness->advance(0.5f);
        Check("UIExpect");
        Shot(shots, "expect-" + name);
        manager->CloseUI("UIExpect", false);

        // The tutorial: the pinch hand, then the spotlight on what to find.
        ASSERT_TRUE(manager->OpenUI("UIGuide", true));
        harness->advance(1.2f);
        Check("UIGuide");
        Shot(shots, "guide-pinch-" + name);
        // Once the picture's zoom is over, the spotlight on what to find.
        auto* guide = dynamic_cast<glintora::UIGuide*>(Window("UIGuide"));
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(
            harness->advanceUntil([&] { return guide->btnStep2->gameObject().activeSelf(); }, 4));
        Check("UIGuide");
        Shot(shots, "guide-find-" + name);
        // The brain teasers' captions, in the same bubble.
        ASSERT_TRUE(Tap("PopCanvas/UIGuide/btnStep2"));
        harness->advance(0.7f);
        Shot(shots, "guide-tap-this-" + name);
        engine::GameObject* item = &ItemAt(4)->gameObject();
        guide->GuideStepFour(item->getComponent<engine::Image>(), nullptr);
        harness->advance(0.6f);
        Check("UIGuide");
        Shot(shots, "guide-tap-" + name);
        guide->GuideStepFive(item->getComponent<engine::Image>(), {-300, -200, 0}, {200, 300, 0},
                             nullptr);
        harness->advance(0.5f);
        Check("UIGuide");
        manager->DestroyUI("UIGuide");
        harness->step();

        // The hint's spotlight (no text) and the floating count over it.
        record.TipsNum = 2;
        ASSERT_TRUE(Tap("MainCanvas/UIMain/BG/Bottom/btnTips"));
        harness->advance(0.7f);
        auto count = manager->GetUIComponent<glintora::UIImgTxtTips>("UIImgTxtTips", true);
        ASSERT_TRUE(count);
        count.value()->SetTips(1, {300, 700, 0}, 1);
        harness->advance(0.3f);
        Check("UIImgTxtTips");
        Shot(shots, "hint-" + name);
        harness->advance(1);
        manager->CloseUI("UILevelTips", false);
    }
}

}  // namespace
}  // namespace gametest
