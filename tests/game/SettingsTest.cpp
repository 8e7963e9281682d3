// The settings, rating and feedback windows through taps: the switches act
// at once and persist across a restart, the language list re-lays every
// open window, the rating's two routes, the comment as an analytics event.

#include "MetaFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/core/AudioManager.h"
#include "game/screens/UIFeedback.h"
#include "game/screens/UIRate.h"
#include "game/screens/UISetting.h"
#include "game/screens/UIShop.h"

namespace gametest {
namespace {

// Taps through the settings, feedback and rating windows and compares three views of the result:
// the live record, the record on disk, and the calls logged by the SDK. A test starts the game,
// opens a window, taps, and lets frames pass before it looks at what the tap set going. Where a
// test starts the game again, it first drops the harness, then uninstalls the SDK, then resets the
// game's singletons. The analytics log outlives that, so repeated starts compare against counts
// taken beforehand.
constexpr const char* kSetting = "PopCanvas/UISetting/BG/";
constexpr const char* kRate = "PopCanvas/UIRate/BG/";
constexpr const char* kFeedback = "PopCanvas/UIFeedback/BG/";

class Settings : public MetaTest {
protected:
    // The settings window must have been opened, since the object found is used without a check.
    // An object with no Toggle reads as off.
    bool On(const std::string& toggle) const {
        const auto* t = harness->find(kSetting + toggle)->getComponent<engine::Toggle>();
        return t && t->isOn();
    }
    // Asks the audio source itself and not the record, so a switch that only changed the stored
    // volume would be caught.
    bool MusicPlays() const {
        glintora::AudioManager* audio = glintora::AudioManager::Instance.get();
        return audio && audio->bgAudioSource && audio->bgAudioSource->isPlaying();
    }
};

TEST_F(Settings, TheHomeButtonOpensTheSwitchesAsTheRecordHasThem) {
    glintora::PlayerData record = Returning();
    // Two switches are off and the music is left on, so a window that showed the same state for
    // all three would fail.
    record.TipsNum = 7;
    record.isVibrate = false;
    record.soundVolum = 0;
    Start(record);
    ASSERT_TRUE(Tap("MainCanvas/UIHome/btnSetting"));
    harness->advance(0.5f);
    ASSERT_TRUE(Shown("UISetting"));
    EXPECT_EQ(TextAt(std::string(kSetting) + "bgBrainPower/txtBrainPower")->text, "7");
    EXPECT_EQ(TextAt(std::string(kSetting) + "txtTitle")->text, "SETTINGS");
    EXPECT_EQ(TextAt(std::string(kSetting) + "btnFeedback/txtFeedback")->text, "comment");
    EXPECT_TRUE(On("toggleMusic"));
    EXPECT_FALSE(On("toggleSound"));
    EXPECT_FALSE(On("toggleVibration"));
    EXPECT_TRUE(MusicPlays()) << "showing the switches changes nothing";
}

TEST_F(Settings, SwitchesActAtOnceAndAreWrittenOnCloseAndKeptAcrossARestart) {
    Start();
    ASSERT_TRUE(MusicPlays());
    Open<glintora::UISetting>("UISetting");
    ASSERT_TRUE(Tap(std::string(kSetting) + "toggleMusic"));
    // Checked straight after the tap, with the window still open, because the switch must not wait
    // for the close.
    EXPECT_FALSE(MusicPlays()) << "the music stops at once";
    EXPECT_EQ(Record().musicVolum, 0);
    ASSERT_TRUE(Tap(std::string(kSetting) + "toggleSound"));
    ASSERT_TRUE(Tap(std::string(kSetting) + "toggleVibration"));
    EXPECT_EQ(Record().soundVolum, 0);
    EXPECT_FALSE(Record().isVibrate);
    // The live record already says 0 while the file still says 1: the switches change the record
    // in memory, and closing the window writes it.
    EXPECT_EQ(Saved().musicVolum, 1) << "nothing is written before the window closes";
    ASSERT_TRUE(Tap(std::string(kSetting) + "btnClose"));
    harness->advance(0.6f);
    EXPECT_FALSE(Shown("UISetting"));
    const glintora::PlayerData saved = Saved();
    EXPECT_EQ(saved.musicVolum, 0);
    EXPECT_EQ(saved.soundVolum, 0);
    EXPECT_FALSE(saved.isVibrate);

    // A restart reads them back: the music stays off, the switches show it.
    harness.reset();
    // The SDK goes only after the harness, whose scene uses it, and the singletons are reset last,
    // as a new process would have them.
    devsdk::DevSdk::uninstall();
    ResetGame();
    // No record is passed in here, so the switch states below can only come from the file written
    // on close.
    StartGame("en-US", presenter);
    harness->advance(1);
    EXPECT_FALSE(MusicPlays());
    Open<glintora::UISetting>("UISetting");
    EXPECT_FALSE(On("toggleMusic"));
    EXPECT_FALSE(On("toggleSound"));
    EXPECT_FALSE(On("toggleVibration"));
    // And on again: music back, sound at half, vibration.
    for (const char* toggle : {"toggleMusic", "toggleSound", "toggleVibration"})
        ASSERT_TRUE(Tap(std::string(kSetting) + toggle));
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(Record().musicVolum, 1);
    // Switching on writes a volume and not just a flag: 1 for the music, 0.5 for the sound. Half
    // is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(Record().soundVolum, 0.5f);
    EXPECT_TRUE(Record().isVibrate);
}

// Music and sound have a volume each, so setting one to 0 must leave the other's source playing.
TEST_F(Settings, SoundOffKeepsTheMusicThatIsOn) {
    Start();
    Open<glintora::UISetting>("UISetting");
    ASSERT_TRUE(Tap(std::string(kSetting) + "toggleSound"));
    EXPECT_EQ(Record().soundVolum, 0);
    EXPECT_TRUE(MusicPlays());
}

TEST_F(Settings, ALanguageFromTheListRelaysEveryOpenWindowAndIsLogged) {
    Start();
    auto* setting = Open<glintora::UISetting>("UISetting");
    // A second window is opened so that the change is seen in the shop and the home as well as in
    // the window where the language was picked.
    Open<glintora::UIShop>("UIShop");
    ASSERT_NE(setting, nullptr);
    // Each name in its own language, whatever the interface language.
    const char* names[] = {"简体中文", "English", "繁體中文",          "Tiếng Việt",
                           "Español",  "한어",    "Bahasa Indonesian", "Deutsche",
                           "ไทย",      "日本語",  "Français"};
    // Asserted before the loop, which indexes the options up to 10.
    ASSERT_EQ(setting->dropdownLanguage->options().size(), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(setting->dropdownLanguage->options()[i].text, names[i]) << i;

    setting->dropdownLanguage->setValue(4);  // what a pick in the list does
    harness->step();
    EXPECT_EQ(Record().curLanguage, 4);
    EXPECT_EQ(Events("CUSTOM", "Language", "ES"), 1);
    EXPECT_EQ(setting->txtTitle->text, Lang(6, 4));
    EXPECT_EQ(setting->dropdownLanguage->captionText->text, "Español");
    EXPECT_EQ(TextAt("PopCanvas/UIShop/BG/Top/txtTitle")->text, Lang(15, 4));
    // The ** stands for the levels between the home window and the button, so the path survives a
    // change in the carousel's nesting.
    EXPECT_EQ(TextAt("MainCanvas/UIHome/**/btnEasy/txtEasy")->text, Lang(51, 4));

    // In French the names stay their own ("Español", not "Espagnol").
    setting->dropdownLanguage->setValue(10);
    harness->step();
    EXPECT_EQ(setting->txtTitle->text, Lang(6, 10));
    EXPECT_EQ(setting->dropdownLanguage->options()[4].text, "Español");
    EXPECT_EQ(Events("CUSTOM", "Language", "FR"), 1);

    // Closed and opened again, the list no longer listens twice.
    ASSERT_TRUE(Tap(std::string(kSetting) + "btnClose"));
    harness->advance(0.6f);
    Open<glintora::UISetting>("UISetting");
    // The pointer from the first opening is used again, so this test relies on the settings window
    // being hidden and not destroyed when it closes.
    setting->dropdownLanguage->setValue(1);
    harness->step();
    // English was not picked earlier in this test, so a listener left over from the first opening
    // would make this 2.
    EXPECT_EQ(Events("CUSTOM", "Language", "EN"), 1);
}

TEST_F(Settings, TheFeedbackFormSendsTheCommentAndStartsEmpty) {
    Start();
    Open<glintora::UISetting>("UISetting");
    ASSERT_TRUE(Tap(std::string(kSetting) + "btnFeedback"));
    harness->advance(0.5f);
    ASSERT_TRUE(Shown("UIFeedback"));
    auto* form = manager->FindUI<glintora::UIFeedback>("UIFeedback");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->txtTitle->text, "comment");
    EXPECT_EQ(form->txtSubmit->text, "Submit");
    // Quotes, an ampersand and a line break have to come back unchanged from the logged event. The
    // text is set directly on the field, without a keyboard.
    form->inputComment->text = "More levels \"please\" & thanks\n";
    ASSERT_TRUE(Tap(std::string(kFeedback) + "btnSubmit"));
    harness->advance(0.5f);
    EXPECT_FALSE(Shown("UIFeedback"));
    EXPECT_EQ(EventValue("CUSTOM", "Feedback"), "More levels \"please\" & thanks\n");

    // Opened again it is empty; an empty comment is sent as it is; close sends nothing.
    ASSERT_TRUE(manager->OpenUI("UIFeedback", true));
    harness->advance(0.5f);
    EXPECT_EQ(form->inputComment->text, "");
    ASSERT_TRUE(Tap(std::string(kFeedback) + "btnSubmit"));
    harness->advance(0.5f);
    ASSERT_EQ(Events("CUSTOM", "Feedback"), 2);
    // A start value no comment here uses, so that finding no event is not taken for an empty
    // comment. The loop runs to the end and keeps the last Feedback event, which is the second one
    // sent.
    std::string last = "?";
    for (const Call& c : Calls())
        if (c.method == "Event" && c.args.size() == 3 && c.args[1] == "Feedback")
            last = c.args[2].get<std::string>();
    EXPECT_EQ(last, "");
    ASSERT_TRUE(manager->OpenUI("UIFeedback", true));
    harness->advance(0.5f);
    ASSERT_TRUE(Tap(std::string(kFeedback) + "btnClose"));
    harness->advance(0.5f);
    EXPECT_EQ(Events("CUSTOM", "Feedback"), 2);
}

// One row of the rating test: the stars tapped and the route they must lead to.
struct RateRoute {
    int stars;
    bool review;  // the store review; otherwise the feedback form
};

class Rating : public MetaTest {};

TEST_F(Rating, FourOrFiveStarsAskTheStoreOneToThreeOpenTheFormAndEveryRouteIsFinal) {
    // 3 and 4 lie on either side of the split between the form and the store; 1 and 5 are the ends
    // of the scale.
    const RateRoute routes[] = {{1, false}, {3, false}, {4, true}, {5, true}};
    for (const RateRoute& r : routes) {
        SCOPED_TRACE(std::to_string(r.stars) + " stars");
        Start();
        // The analytics file goes on from the routes before.
        const int rated = Events("CUSTOM", "Rate", std::to_string(r.stars));
        // Taken per route because the log keeps growing: it is 0 before the four-star route and 1
        // before the five-star one, which then expects 2.
        const int fiveStar = Events("CUSTOM", "RateFiveStar");
        const int reviews = CallsOf("GGAppReview");
        auto* rate = Open<glintora::UIRate>("UIRate");
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->txtTitle->text, "Hints");
        EXPECT_EQ(rate->txtTips->text, "How would you rate this game");
        EXPECT_EQ(rate->txtOk->text, "Submit");
        ASSERT_EQ(rate->btnStars.size(), 5u);
        EXPECT_FALSE(Interactable(std::string(kRate) + "btnOk")) << "no star, no submit";
        ASSERT_TRUE(Tap(std::string(kRate) + "trsBtnStarsGrid/star" + std::to_string(r.stars)));
        // The star objects are named from 1 but the images are indexed from 0: tapping star3
        // lights images 0, 1 and 2 and leaves 3 and 4 dark.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(rate->imgStars[k]->gameObject().activeSelf(), k < r.stars) << k;
        ASSERT_TRUE(Tap(std::string(kRate) + "btnOk"));
        harness->advance(0.5f);
        EXPECT_EQ(Events("CUSTOM", "Rate", std::to_string(r.stars)), rated + 1);
        // In spite of its name the event is logged for four stars too, as it follows the store
        // route and not the number 5.
        EXPECT_EQ(Events("CUSTOM", "RateFiveStar"), fiveStar + (r.review ? 1 : 0));
        if (r.review) {
            EXPECT_EQ(EventValue("CUSTOM", "RateFiveStar"), Record().chanel);
        }
        EXPECT_EQ(CallsOf("GGAppReview"), reviews + (r.review ? 1 : 0));
        // Unlike the logged calls this is compared with a plain 1, on both store routes, so each
        // start must come with a fresh presenter.
        EXPECT_EQ(presenter->reviewNotices(), r.review ? 1 : 0);
        EXPECT_EQ(Shown("UIFeedback"), !r.review);
        EXPECT_TRUE(Record().isAppReviewed);
        EXPECT_TRUE(Saved().isAppReviewed);
        EXPECT_EQ(Window("UIRate"), nullptr) << "the rating window is destroyed";
        harness.reset();
        devsdk::DevSdk::uninstall();
        ResetGame();
    }
}

TEST_F(Rating, NoStarCannotBeSubmittedAndClosingCountsAsAsked) {
    Start();
    auto* rate = Open<glintora::UIRate>("UIRate");
    ASSERT_NE(rate, nullptr);
    rate->OnOk();  // even when called past the disabled button
    harness->step();
    EXPECT_EQ(Events("CUSTOM", "Rate"), 0);
    // A refused submit must not mark the player as asked, while closing the window further down
    // does.
    EXPECT_FALSE(Record().isAppReviewed);
    // Picking a star and going back to none disables submit again.
    rate->GetStars(2);
    EXPECT_TRUE(Interactable(std::string(kRate) + "btnOk"));
    // GetStars sets how many stars are picked; 0 takes the choice back.
    rate->GetStars(0);
    EXPECT_FALSE(Interactable(std::string(kRate) + "btnOk"));
    ASSERT_TRUE(Tap(std::string(kRate) + "btnClose"));
    harness->step(2);
    EXPECT_EQ(Events("CUSTOM", "Rate"), 0);
    EXPECT_EQ(presenter->reviewNotices(), 0);
    EXPECT_FALSE(Shown("UIFeedback"));
    // The flag records that the player was asked, not that a rating was given, so it is saved even
    // though no Rate event was logged.
    EXPECT_TRUE(Saved().isAppReviewed);
    EXPECT_EQ(Window("UIRate"), nullptr);
}

}  // namespace
}  // namespace gametest
