// The hint's spotlight, the tutorial and the skip, thank-you and count
// windows over the shipped find-items screens and their picture engine
// (PictureFixture.h).

#include <cmath>

#include "PictureFixture.h"
#include "engine/events/EventHandlers.h"
#include "engine/input/Input.h"
#include "engine/resources/Material.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "game/screens/EventPermeate.h"
#include "game/screens/UIExpect.h"
#include "game/screens/UIImgTxtTips.h"
#include "game/screens/UISKip.h"

namespace gametest {
namespace {

// What a pointer event did to an object: in the order they came.
class SubmitProbe : public engine::Component, public engine::ISubmitHandler {
    ENGINE_COMPONENT(SubmitProbe)
public:
    // Each probe adds its word with a trailing space, so two events in a row read as "submit click
    // " and a repeated one would show as an extra word.
    void onSubmit(engine::PointerEventData&) override { log += "submit "; }
    // One string for both probes, because the order between submit and click is what matters. It
    // is static and outlives a test, so clear it just before the tap under study.
    static inline std::string log;
};
class ClickProbe : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(ClickProbe)
public:
    // This writes to SubmitProbe's log on purpose: with a log of its own, the order of the two
    // events would be lost.
    void onPointerClick(engine::PointerEventData&) override { SubmitProbe::log += "click "; }
};

// The helpers work on the running game, so a test calls PlayPicture before using them.
class Dialogs : public PictureTest {
protected:
    // The spotlight of a window: its mask's material.
    static std::shared_ptr<engine::Material> Hole(const glintora::Guide* guide) {
        // The material is shared with the window, not a snapshot, so a test can keep the pointer
        // and read the hole's size again after each advance. A null guide gives null, which
        // callers do not check: assert the guide first.
        return guide ? guide->material : nullptr;
    }
    // A point of a mask's local space in target pixels (top left, y down).
    engine::Vector2 TargetPoint(const engine::Transform& space, engine::Vector4 local) const {
        // World space has its origin at the screen's centre with y up, one unit to a pixel. On a
        // 1080 by 1920 target, world (100, 200) becomes (540 + 100, 960 - 200) = (640, 760).
        const engine::Vector3 w = space.transformPoint({local.x, local.y, 0});
        return {w.x + static_cast<float>(screenWidth) / 2,
                static_cast<float>(screenHeight) / 2 - w.y};
    }
    // Taps the object where it is drawn and lets its find (circle and
    // flight) play out.
    void Find(int i) {
        // Objects may overlap, and a tap on a covered one would go to its neighbour. A failed
        // assert here leaves only Find, not the test that called it.
        ASSERT_EQ(harness->hitAt(PointOf(i)), &ItemAt(i)->gameObject())
            << "object " << i << " is the first thing under the finger";
        harness->tapAt(PointOf(i));
        harness->advance(1.5f);
    }
    // The hole's centre in target pixels.
    engine::Vector2 HoleCentre(const glintora::Guide& guide) const {
        // The material keeps the centre in the mask's own space, so it has to go through the
        // mask's transform before it can be compared with a tap point.
        return TargetPoint(guide.transform(), guide.material->getVector("_Center"));
    }
    // A window counts as paused while its canvas group lets no raycast through. A missing window
    // or group gives false, so EXPECT_FALSE(Paused(...)) alone does not prove that the window is
    // there.
    bool Paused(const std::string& window) const {
        glintora::UIBase* ui = Window(window);
        return ui && ui->canvasGroup && !ui->canvasGroup->blocksRaycasts;
    }
};

TEST_F(Dialogs, AHintSpotlightsTheLowestIndexObjectLeftAndOnlyItTakesTaps) {
    // The second argument is the number of hints the player starts with: opening the hint spends
    // one of the two.
    PlayPicture(1, 2);
    Find(1);  // found out of order: the hint still points at object 0
    ASSERT_EQ(manager->curLvFoundCount, 1);
    ASSERT_TRUE(Tap("MainCanvas/UIMain/BG/Bottom/btnTips"));
    EXPECT_EQ(glintora::DataManager::Instance().playerData.TipsNum, 1);
    auto* tips = dynamic_cast<glintora::UILevelTips*>(Window("UILevelTips"));
    ASSERT_TRUE(tips && Shown("UILevelTips"));
    ASSERT_TRUE(tips->guide);
    EXPECT_EQ(tips->guide->target.get(), ItemAt(0)->imgSelf.get());
    auto hole = Hole(tips->guide.get());

    // The first 0.1 s: the screen is still uncovered, level and HUD paused.
    EXPECT_EQ(hole->getFloat("_Silder"), 1500);
    EXPECT_TRUE(Paused("UIMain"));
    EXPECT_TRUE(Paused(manager->GetUILevelName(1)));
    harness->advance(0.1f);
    EXPECT_FALSE(Paused("UIMain"));
    EXPECT_FALSE(Paused(manager->GetUILevelName(1)));
    // Then a linear shrink to 80 units (the object's scale is 1) in 0.5 s,
    // centred on the object: equal steps in equal times.
    harness->advance(0.1f);
    // The three samples fall 0.1, 0.2 and 0.3 s into the shrink, where a straight line from 1500
    // to 80 gives about 1216, 932 and 648.
    const float a = hole->getFloat("_Silder");
    harness->advance(0.1f);
    const float b = hole->getFloat("_Silder");
    harness->advance(0.1f);
    const float c = hole->getFloat("_Silder");
    EXPECT_LT(a, 1500);
    EXPECT_GT(c, 80);
    // 0.1 s is a fifth of the shrink, so a step is 1420 * 0.2 = 284 units. The wide tolerance
    // allows for where the frames fall, while the next check holds the two steps equal to within
    // one unit.
    EXPECT_NEAR(a - b, (1500 - 80) * 0.2f, 30);
    EXPECT_NEAR(a - b, b - c, 1);
    // This makes 0.7 s since the hint opened, past the 0.6 s of wait and shrink, so the size must
    // have landed on exactly 80.
    harness->advance(0.3f);
    EXPECT_EQ(hole->getFloat("_Silder"), 80);
    const engine::Vector2 centre = HoleCentre(*tips->guide);
    const engine::Vector2 item0 = PointOf(0);
    EXPECT_NEAR(centre.x, item0.x, 1);
    EXPECT_NEAR(centre.y, item0.y, 1);

    // Under the mask, another object does not react; the target does.
    harness->tapAt(PointOf(2));
    // As long as a find takes to play out: checking the count sooner could miss a find that had
    // wrongly begun.
    harness->advance(1.5f);
    EXPECT_EQ(manager->curLvFoundCount, 1);
    EXPECT_TRUE(Shown("UILevelTips"));
    harness->tapAt(item0);
    // Two frames are enough to close the hint, but the find is counted only after its flight. The
    // same tap has to do both.
    harness->step(2);
    EXPECT_FALSE(Shown("UILevelTips")) << "the tap on the target closes the hint";
    harness->advance(1.5f);
    EXPECT_EQ(manager->curLvFoundCount, 2);
    EXPECT_TRUE(ItemAt(0)->isFinish);
}

TEST_F(Dialogs, ATapThroughTheHoleIsASubmitThenAClickAndPressesAButtonOnce) {
    PlayPicture(1, 1);
    // The probe sits inside the level window, so the hint's mask lies over it and a tap can reach
    // it only through the hole.
    engine::GameObject& under = Window(manager->GetUILevelName(1))->gameObject().addChild("probe");
    under.addComponent<engine::Image>();
    under.addComponent<SubmitProbe>();
    under.addComponent<ClickProbe>();
    int presses = 0;
    // The button shares the object with both probes and so is exposed to both events. Counting its
    // presses shows whether the pair is taken for two.
    under.addComponent<engine::Button>().onClick.add([&presses] { ++presses; });
    under.transform().setSize({200, 200});
    harness->step();
    // Opened directly instead of through the hint button, so that the test can choose the target
    // itself.
    auto tips = manager->GetUIComponent<glintora::UILevelTips>("UILevelTips", true);
    ASSERT_TRUE(tips);
    tips.value()->SetTarget(under.getComponent<engine::Image>());
    // Covers the 0.1 s wait and the 0.5 s shrink, so the tap meets a finished hole.
    harness->advance(0.7f);
    SubmitProbe::log.clear();
    harness->tapAt(harness->targetPointOf(under));
    harness->step(2);
    // Comparing the whole string checks the order and that each event came once.
    EXPECT_EQ(SubmitProbe::log, "submit click ");
    EXPECT_EQ(presses, 1);
}

TEST_F(Dialogs, TheTutorialRunsItsStepsAndEndsAtTheFirstFoundObject) {
    // With the guide not done, the tutorial opens by itself along with the picture.
    PlayPicture(1, 0, /*guideDone=*/false);
    auto* guide = dynamic_cast<glintora::UIGuide*>(Window("UIGuide"));
    ASSERT_TRUE(guide && Shown("UIGuide"));
    auto atlas = engine::Resources::loadAtlas("Atlas/Guide");
    ASSERT_TRUE(atlas);
    const engine::Sprite hand1 = *atlas.value()->getSprite("hand1");
    const engine::Sprite hand2 = *atlas.value()->getSprite("hand2");
    // A reference to the live transform, so each frame of the loop below reads the current scale.
    const engine::RectTransform& picture = *Picture()->_t;

    // Step one: the hand swaps exactly four times, a second apart, and the
    // level and the HUD are paused until the last swap. Meanwhile the
    // picture zooms in to 3 and out again, twice; what to find is shown
    // only once the zoom is over.
    std::vector<engine::Sprite> seen;
    // Holds the loop index at which the hand changed. The same index into paused gives the state
    // just before that frame ran, and index + 1 the state just after it.
    std::vector<int> swapFrames;
    std::vector<bool> paused;
    engine::Sprite last = guide->imgHand->sprite;
    EXPECT_EQ(last, hand1);
    int zooms = 0;
    bool zoomedIn = false;
    // -1 means that step two has not been seen. If its mask never appears, the value stays -1 and
    // the comparison with MinScale fails.
    float scaleAtStepTwo = -1;
    // Six seconds at 60 frames each: room for four swaps a second apart and both zooms, with
    // frames left after the last swap for the index + 1 lookup.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        // Must be taken before the step, or the two checks around the last swap would be off by
        // one frame.
        paused.push_back(Paused("UIMain") && Paused(manager->GetUILevelName(1)));
        harness->step();
        if (!(guide->imgHand->sprite == last)) {
            last = guide->imgHand->sprite;
            seen.push_back(last);
            swapFrames.push_back(frame);
        }
        const float scale = picture.localScale().x;
        // Counts arrivals at full zoom, not frames spent there: zoomedIn blocks a second count
        // until the picture is back out.
        if (scale > 2.99f && !zoomedIn)
            ++zooms;
        // Once set, the flag holds until the scale falls to 1.01 or less. Scales 1, 3, 2, 3, 1
        // count as one zoom, and 1, 3, 1, 3 as two.
        zoomedIn = scale > 2.99f || (zoomedIn && scale > 1.01f);
        if (scaleAtStepTwo < 0 && guide->imgMask->gameObject().activeSelf())
            scaleAtStepTwo = scale;
    }
    EXPECT_EQ(seen, (std::vector<engine::Sprite>{hand2, hand1, hand2, hand1}));
    // Fatal, because back() below needs an entry to read.
    ASSERT_EQ(swapFrames.size(), 4u);
    for (std::size_t i = 1; i < swapFrames.size(); ++i)
        EXPECT_NEAR(swapFrames[i] - swapFrames[i - 1], 60, 1) << "swap " << i;
    EXPECT_TRUE(paused[static_cast<std::size_t>(swapFrames.back())])
        << "paused up to the last swap";
    EXPECT_FALSE(paused[static_cast<std::size_t>(swapFrames.back()) + 1]) << "and resumed at it";
    EXPECT_FALSE(Paused("UIMain"));
    EXPECT_FALSE(Paused(manager->GetUILevelName(1)));
    EXPECT_FALSE(guide->trsHand->gameObject().activeSelf());
    EXPECT_EQ(zooms, 2) << "the picture zooms in twice";
    EXPECT_EQ(picture.localScale().x, Picture()->MinScale) << "and ends at its smallest";
    EXPECT_EQ(scaleAtStepTwo, Picture()->MinScale) << "step two waits for the zoom";
    // The picture asks for step two while the tutorial is already open. It must reuse that window,
    // both in the manager's table and in the scene.
    EXPECT_EQ(manager->uis.count("UIGuide"), 1u);
    EXPECT_EQ(harness->findAll("PopCanvas/UIGuide").size(), 1u) << "one tutorial window";

    // Step two (started by the picture after its zoom): the hole at 70
    // units on the icon of the first strip entry, "next".
    auto hole = Hole(guide->guide.get());
    // The material fetched here serves step three as well, since both steps share one guide.
    EXPECT_EQ(hole->getFloat("_Silder"), 70);
    EXPECT_EQ(guide->guide->target.get(), EntryAt(0)->imgIcon.get());
    const engine::Vector2 centre = HoleCentre(*guide->guide);
    const engine::Vector2 icon = harness->targetPointOf(EntryAt(0)->imgIcon->gameObject());
    EXPECT_NEAR(centre.x, icon.x, 1);
    EXPECT_NEAR(centre.y, icon.y, 1);
    EXPECT_TRUE(guide->btnStep2->gameObject().activeSelf());
    ASSERT_TRUE(Tap("PopCanvas/UIGuide/btnStep2"));
    // Step three: the hole shrinks onto object 0 to 80 units, the hand on it.
    harness->advance(0.7f);
    EXPECT_EQ(hole->getFloat("_Silder"), 80);
    EXPECT_TRUE(guide->trsHand->gameObject().activeSelf());
    EXPECT_EQ(guide->guide->target.get(), ItemAt(0)->imgSelf.get());
    EXPECT_NEAR(HoleCentre(*guide->guide).x, PointOf(0).x, 1);
    EXPECT_NEAR(HoleCentre(*guide->guide).y, PointOf(0).y, 1);
    // Outside the hole nothing reacts; the first tap on the object ends it.
    harness->tapAt(PointOf(1));
    // Long enough for a find to finish, so a count of zero means that none was started.
    harness->advance(1.5f);
    EXPECT_EQ(manager->curLvFoundCount, 0);
    EXPECT_EQ(manager->curLevelFaultsTimes, 0) << "nor is it a wrong tap";
    EXPECT_TRUE(Shown("UIGuide"));
    harness->tapAt(PointOf(0));
    harness->step(2);
    // Checked two frames after the tap, while the found object is still on its way: the tutorial
    // does not wait for the count to go up.
    EXPECT_EQ(manager->uis.count("UIGuide"), 0u) << "destroyed before the flight ends";
    EXPECT_TRUE(glintora::DataManager::Instance().playerData.IsFinishGuide);
    harness->advance(1.5f);
    EXPECT_EQ(manager->curLvFoundCount, 1);
    EXPECT_EQ(Picture()->foundIds, std::vector<int>{0});
    EXPECT_TRUE(EntryAt(0)->imgFound->gameObject().activeSelf()) << "its entry is checked";
    // Pinching needs two fingers, so multi-touch must be on when the tutorial leaves the player
    // alone with the picture.
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
}

TEST_F(Dialogs, TheDragDemonstrationFinishesItsMoveAfterTheEndAndStops) {
    PlayPicture(1, 0);
    auto made = manager->GetUIComponent<glintora::UIGuide>("UIGuide", true);
    ASSERT_TRUE(made);
    glintora::UIGuide* guide = made.value();
    // Step one is over, and the picture's step two is showing.
    ASSERT_TRUE(
        harness->advanceUntil([&] { return guide->btnStep2->gameObject().activeSelf(); }, 5));
    int calls = 0;
    // The hand travels from x = -200 to x = 200 over the object. The callback belongs to the
    // step's button, which is tapped at the very end.
    guide->GuideStepFive(ItemAt(0)->imgSelf.get(), {-200, 0, 0}, {200, 0, 0},
                         [&calls] { ++calls; });
    harness->advance(0.5f);
    EXPECT_TRUE(guide->trsHand->gameObject().activeSelf());
    // Strictly between the two ends, which proves that GuideStepEnd below interrupts a move still
    // under way.
    EXPECT_GT(guide->trsHand->position().x, -200);
    EXPECT_LT(guide->trsHand->position().x, 200);
    guide->GuideStepEnd();
    harness->advance(2);
    EXPECT_FALSE(guide->trsHand->gameObject().activeSelf());
    EXPECT_NEAR(guide->trsHand->position().x, 200, 1) << "the move ran to its end";
    // A repeat might begin only after a pause, so the hand is watched for another while.
    harness->advance(1.5f);
    EXPECT_FALSE(guide->trsHand->gameObject().activeSelf()) << "and did not start again";
    ASSERT_TRUE(Tap("PopCanvas/UIGuide/btnStep2"));
    // One call in all: ending the demonstration and tapping the button must not both run the
    // callback.
    EXPECT_EQ(calls, 1);
}

TEST_F(Dialogs, TheTapAreaStepShrinksTo70AndItsCaptionNeverCoversTheTarget) {
    PlayPicture(1, 0);
    auto made = manager->GetUIComponent<glintora::UIGuide>("UIGuide", true);
    ASSERT_TRUE(made);
    glintora::UIGuide* guide = made.value();
    ASSERT_TRUE(
        harness->advanceUntil([&] { return guide->btnStep2->gameObject().activeSelf(); }, 5));
    // Step two waits on this same button, so it is cleared first. Otherwise its tap could be
    // mistaken for one of step four's.
    ASSERT_TRUE(Tap("PopCanvas/UIGuide/btnStep2"));  // past step two
    harness->advance(1);
    // A target where the caption rests (its top band), and one clear of it.
    engine::GameObject& high = Window(manager->GetUILevelName(1))->gameObject().addChild("high");
    high.addComponent<engine::Image>();
    high.transform().setSize({160, 160});
    // 160 units high and centred at y = 620, the target spans 540 to 700.
    high.transform().setPosition({0, 620, 0});
    harness->step();
    const auto& bubble = guide->imgBgTips1->transform();
    // Read before the first GuideStepFour call, which may move the caption.
    const float rest = bubble.anchoredPosition().y;
    // The covered case goes first, so the second pass also shows that a moved caption comes back
    // to its resting place.
    for (bool covered : {true, false}) {
        SCOPED_TRACE(covered);
        engine::Image* target =
            covered ? high.getComponent<engine::Image>() : ItemAt(3)->imgSelf.get();
        int calls = 0;
        guide->GuideStepFour(target, [&calls] { ++calls; });
        // Read before any frame runs, so this is the size the shrink starts from.
        EXPECT_EQ(Hole(guide->guide.get())->getFloat("_Silder"), 2000);
        // With the 0.3 s below this makes 0.6 s: the first check falls inside the shrink, the
        // second after its end.
        harness->advance(0.3f);
        EXPECT_FALSE(guide->btnStep2->gameObject().activeSelf()) << "not before the hole is small";
        harness->advance(0.3f);
        EXPECT_EQ(Hole(guide->guide.get())->getFloat("_Silder"), 70);
        EXPECT_TRUE(guide->btnStep2->gameObject().activeSelf());
        EXPECT_EQ(guide->txtTips1->text, "Click to find the object");
        // Stepping aside mirrors the caption's height around its anchor: a rest at y = 600, say,
        // would become -600.
        EXPECT_EQ(bubble.anchoredPosition().y, covered ? -rest : rest);
        // The caption's rect and the target's do not meet.
        engine::Vector3 b[4], t[4];
        bubble.getWorldCorners(b);
        target->transform().getWorldCorners(t);
        // Corner 0 is at the bottom and corner 1 at the top, so one rect must end below where the
        // other begins. Their horizontal positions do not matter.
        EXPECT_TRUE(b[1].y < t[0].y || t[1].y < b[0].y);
        // The callback refers to this pass's own counter, so the step has to be finished before
        // the loop goes round.
        ASSERT_TRUE(Tap("PopCanvas/UIGuide/btnStep2"));
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(Dialogs, TheSkipDialogShowsOneWayToPayByTheHintsLeft) {
    PlayPicture(3, 0);
    // The skip costs two hints, so 1 and 2 are the values on either side of the switch.
    struct Case {
        double tips;
        bool skip;
    } cases[] = {{0, false}, {1, false}, {2, true}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tips);
        glintora::DataManager::Instance().playerData.TipsNum = c.tips;
        // Closed and opened again for each case, so that the dialog chooses its button from the
        // number just set.
        manager->CloseUI("UISKip", false);
        ASSERT_TRUE(manager->OpenUI("UISKip", true));
        auto* skip = dynamic_cast<glintora::UISKip*>(Window("UISKip"));
        ASSERT_NE(skip, nullptr);
        EXPECT_EQ(skip->btnSkip->gameObject().activeSelf(), c.skip);
        // The two buttons exclude each other: with too few hints the advert is the only offer.
        EXPECT_EQ(skip->btnAd->gameObject().activeSelf(), !c.skip);
        EXPECT_EQ(skip->txtTipsCost->text, "X 2");
        EXPECT_EQ(skip->txtTipsNum->text, "+1");
    }
}

TEST_F(Dialogs, SkippingForTwoHintsPassesTheLevelAndOpensTheNextOne) {
    // Three hints pay the price of two and leave one, which tells a deduction from a reset to
    // zero.
    PlayPicture(3, 3);
    ASSERT_TRUE(manager->OpenUI("UISKip", true));
    harness->advance(0.5f);
    ASSERT_TRUE(Tap("PopCanvas/UISKip/BG/btnSkip"));
    harness->advance(0.5f);
    // A reference to the live record, so the second half of the test reads its new values through
    // it too.
    const glintora::PlayerData& record = glintora::DataManager::Instance().playerData;
    EXPECT_EQ(record.TipsNum, 1);
    EXPECT_EQ(record.UnlockHightestFindItemsLevel, 4);
    EXPECT_EQ(record.PassHighestLevel, 3);
    EXPECT_EQ(manager->curLevel, 4);
    EXPECT_TRUE(Shown(manager->GetUILevelName(4)));
    EXPECT_FALSE(Shown("UISKip"));
    // The pass is reported under two names, and each must be sent exactly once.
    EXPECT_EQ(Events("LEVEL", "3", "PASS"), 1);
    EXPECT_EQ(Events("LEVEL", "L9", "PASS"), 1);
    EXPECT_EQ(Events("CUSTOM", "Skip-03-9"), 1);

    // On a brain teaser it takes the hints and only closes.
    manager->curLevelType = glintora::LevelType::Strengthen;
    // Exactly the price, so the payment has to go through and leave zero.
    glintora::DataManager::Instance().playerData.TipsNum = 2;
    ASSERT_TRUE(manager->OpenUI("UISKip", true));
    harness->advance(0.5f);
    ASSERT_TRUE(Tap("PopCanvas/UISKip/BG/btnSkip"));
    harness->advance(0.5f);
    EXPECT_EQ(record.TipsNum, 0);
    // Still 4 from the first half: this skip neither moves to another level nor opens one.
    EXPECT_EQ(manager->curLevel, 4);
    EXPECT_FALSE(Shown("UISKip"));
}

TEST_F(Dialogs, TheSkipDialogsAdvertPaysOneHintOnlyWhenWatched) {
    // One hint is below the price, so the dialog opens with its advert button.
    PlayPicture(3, 1);
    ASSERT_TRUE(manager->OpenUI("UISKip", true));
    harness->advance(0.5f);
    auto* skip = dynamic_cast<glintora::UISKip*>(Window("UISKip"));
    ASSERT_NE(skip, nullptr);
    const glintora::PlayerData& record = glintora::DataManager::Instance().playerData;
    // Closed early: nothing.
    ASSERT_TRUE(Tap("PopCanvas/UISKip/BG/btnAd"));
    // The advert stays open until the test answers it, so the same dialog can be tried with both
    // outcomes.
    Answer(devsdk::AdvertKind::Rewarded, devsdk::AdvertOutcome::Closed);
    EXPECT_EQ(record.TipsNum, 1);
    EXPECT_EQ(record.UnlockHightestFindItemsLevel, 3);
    EXPECT_EQ(record.ShowAdsTotalTimes, 0);
    EXPECT_FALSE(skip->btnSkip->gameObject().activeSelf());
    EXPECT_EQ(Events("CUSTOM", "SkipAdSuccess03L9"), 0);
    // Watched: one hint, the next level unlocked, and now the skip shows.
    ASSERT_TRUE(Tap("PopCanvas/UISKip/BG/btnAd"));
    Answer(devsdk::AdvertKind::Rewarded, devsdk::AdvertOutcome::Watched);
    EXPECT_EQ(record.TipsNum, 2);
    // The reward unlocks level 4 at once, before the skip itself is paid for.
    EXPECT_EQ(record.UnlockHightestFindItemsLevel, 4);
    EXPECT_EQ(record.ShowAdsTotalTimes, 1);
    EXPECT_EQ(record.SuccessiveNoAdsStages, 0);
    // The same window, never reopened: it has to swap its buttons itself when the hint arrives.
    EXPECT_TRUE(skip->btnSkip->gameObject().activeSelf());
    EXPECT_FALSE(skip->btnAd->gameObject().activeSelf());
    EXPECT_EQ(Events("CUSTOM", "SkipAdSuccess03L9", "1"), 1);
}

TEST_F(Dialogs, TheThankYouNoticeLeavesHomeAtOnceWithoutAnAdvert) {
    // Set before PlayPicture, because the SDK receives its settings when the game starts.
    sdkSettings.interstitialReady = devsdk::Readiness::never();
    PlayPicture(4, 0);
    ASSERT_TRUE(manager->OpenUI("UIExpect", true));
    harness->advance(0.5f);
    ASSERT_TRUE(Tap("PopCanvas/UIExpect/BG/btnExpect"));
    harness->advance(0.5f);
    EXPECT_TRUE(Shown("UIHome"));
    EXPECT_FALSE(Shown("UIMain"));
    // The level's window is gone from the manager's table, not merely hidden.
    EXPECT_EQ(manager->uis.count(manager->GetUILevelName(4)), 0u);
    EXPECT_FALSE(Shown("UIExpect"));

    EXPECT_EQ(Events("CUSTOM", "F_AD-Int_FindDif-Win04L7"), 0);
}

TEST_F(Dialogs, TheThankYouNoticeLeavesHomeWhenTheAdvertNeverReports) {
    PlayPicture(4, 0);
    ASSERT_TRUE(manager->OpenUI("UIExpect", true));
    harness->advance(0.5f);
    // No answer follows this tap, so the advert stays silent and only the game's own timing can
    // lead home.
    ASSERT_TRUE(Tap("PopCanvas/UIExpect/BG/btnExpect"));
    EXPECT_EQ(Events("CUSTOM", "F_AD-Int_FindDif-Win04L7", "1"), 1);
    // Together with the 0.5 s below, this places the notice's appearance between 0.6 and 1.1 s
    // after the tap.
    harness->advance(0.6f);
    EXPECT_FALSE(Shown("UIInterstitialAdsTip"));
    harness->advance(0.5f);
    EXPECT_TRUE(Shown("UIInterstitialAdsTip"));
    // The game waits behind the notice: home opens only after it has gone.
    EXPECT_TRUE(Shown("UIMain"));
    harness->advance(3);
    EXPECT_FALSE(Shown("UIInterstitialAdsTip"));
    EXPECT_TRUE(Shown("UIHome"));
    EXPECT_FALSE(Shown("UIMain"));
}

TEST_F(Dialogs, TheFloatingCountRisesFiftyUnitsAndGoesAway) {
    PlayPicture(1, 0);
    auto made = manager->GetUIComponent<glintora::UIImgTxtTips>("UIImgTxtTips", true);
    ASSERT_TRUE(made);
    glintora::UIImgTxtTips* tips = made.value();
    // The arguments are the count, a world position and the time in seconds the rise takes.
    tips->SetTips(3, {100, 200, 0}, 0.8f);
    EXPECT_EQ(tips->txtTips->text, "X 3");
    EXPECT_NEAR(tips->bg->position().x, 100, 0.5f);
    EXPECT_NEAR(tips->bg->position().y, 200, 0.5f);
    // The rise is measured in the parent's space, so it starts from the local height, not the
    // world position given above.
    const float start = tips->bg->localPosition().y;
    // Half of the 0.8 s, so the count must be strictly between its start and 50 units higher.
    harness->advance(0.4f);
    EXPECT_GT(tips->bg->localPosition().y, start);
    EXPECT_LT(tips->bg->localPosition().y, start + 50);
    // 0.9 s in all, just past the end. The window destroys itself there, so tips must not be used
    // from here on.
    harness->advance(0.5f);
    EXPECT_EQ(manager->uis.count("UIImgTxtTips"), 0u);
    EXPECT_TRUE(harness->findAll("PopCanvas/UIImgTxtTips").empty());
}

}  // namespace
}  // namespace gametest
