#pragma once

// The real game with a shipped brain-teaser level open under the real
// heads-up display, played through the harness's pointer input (the real
// raycast and event path). The hint overlay and the tutorial window are
// small recording stand-ins written into the test content: the level code
// reaches them only through ILevelTips and IGuideSteps, so what a test
// checks is what the level asked of them. A test that sets `realWindows`
// before it opens its level plays under the shipped windows instead (their
// spotlight swallows every tap but the one on its target).

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Delegate.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/brainteasers/BrainTeaserComponents.h"
#include "game/brainteasers/StrengThenContent.h"
#include "game/brainteasers/UIStrengThenLevel.h"
#include "game/core/LevelType.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/screens/Guide.h"
#include "game/screens/UIGuide.h"
#include "game/screens/UILevelTips.h"
#include "game/shell/IGuideSteps.h"
#include "game/shell/ILevelTips.h"

namespace teasertest {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

// The hint overlay: remembers what it was pointed at.
class FixtureLevelTips : public glintora::UIBase, public glintora::ILevelTips {
    ENGINE_COMPONENT(FixtureLevelTips)
public:
    void SetTarget(engine::Image* target) override {
        targets.push_back(engine::Handle<engine::Image>(target));
    }
    std::vector<engine::Handle<engine::Image>> targets;
};

// The tutorial window: records each step and keeps its callbacks.
class FixtureGuide : public glintora::UIBase, public glintora::IGuideSteps {
    ENGINE_COMPONENT(FixtureGuide)
public:
    struct Step {
        int number;
        engine::Handle<engine::Image> target;
        Vector3 pos1, pos2;
        engine::Delegate<void()> callback;
    };
    void GuideStepTwo(engine::Image* t, engine::Delegate<void()> cb) override {
        steps.push_back({2, t, {}, {}, cb});
    }
    void GuideStepThree(engine::Image* t) override { steps.push_back({3, t, {}, {}, {}}); }
    void GuideStepFour(engine::Image* t, engine::Delegate<void()> cb) override {
        steps.push_back({4, t, {}, {}, cb});
    }
    void GuideStepFive(engine::Image* t, Vector3 a, Vector3 b,
                       engine::Delegate<void()> cb) override {
        steps.push_back({5, t, a, b, cb});
    }
    void GuideStepEnd() override { steps.push_back({6, {}, {}, {}, {}}); }
    std::vector<Step> steps;
};

class TeaserTest : public gametest::GameTest {
    friend class RandomPlayer;  // plays through the fixture's input and checks

protected:
    void SetUp() override {
        GameTest::SetUp();
        glintora::RegisterBrainTeaserComponents();
        engine::ComponentRegistry::add<FixtureLevelTips>();
        engine::ComponentRegistry::add<FixtureGuide>();
        const fs::path shipped = fs::path(GLINTORA_TEST_SOURCE_DIR) / "content/Prefabs";
        for (const auto& e : fs::directory_iterator(shipped / "StrengthenLevels")) {
            const fs::path to = content() / "Prefabs/StrengthenLevels" / e.path().filename();
            fs::remove(to);
            fs::create_symlink(e.path(), to);
        }
        // Windows with nothing to hit: the stand-ins never take a tap.
        for (const auto& [window, type] :
             {std::pair{"UILevelTips", "FixtureLevelTips"}, std::pair{"UIGuide", "FixtureGuide"}}) {
            const fs::path file = content() / "Prefabs/UI" / (std::string(window) + ".json");
            Write(file, std::string(R"({"name": ")") + window +
                            R"(", "rect": {"stretch": true}, "components": [{"type": ")" + type +
                            R"("}]})");
        }
    }

    // A returning player (tutorial done unless `guide`) with `tips` hints,
    // at brain-teaser level `level`.
    void Open(double level, double tips = 0, bool guideDone = true) {
        glintora::PlayerData record = Returning();
        record.TipsNum = tips;
        record.IsFinishGuide = guideDone;
        record.isAppReviewed = true;
        WriteReturningPlayer(record);
        if (realWindows) {
            for (const char* window : {"UILevelTips", "UIGuide"}) {
                const std::string file = "Prefabs/UI/" + std::string(window) + ".json";
                fs::remove(content() / file);
                fs::create_symlink(shipped() / file, content() / file);
            }
        }
        StartGame();
        ASSERT_FALSE(HasFatalFailure());
        // The home window leaves before any level opens (its cards close it first).
        manager->CloseUI("UIHome", false);
        ASSERT_TRUE(manager->OpenLevel(level, glintora::LevelType::Strengthen));
        harness->step(2);
        name = "UIStrengThenLevel" + std::to_string(static_cast<int>(level));
        screen = dynamic_cast<glintora::UIStrengThenLevel*>(Window(name));
        ASSERT_NE(screen, nullptr) << name;
        frame = screen->strengThenContent.get();
        ASSERT_NE(frame, nullptr);
    }

    engine::GameObject* At(const std::string& path) const {
        return screen->gameObject().find(path);
    }
    engine::GameObject* Base(const std::string& name) const {
        return At("Content/mask/BG/Base/" + name);
    }
    glintora::ItemInFind* Item(int i) const {
        return frame->itemInFinds.at(static_cast<std::size_t>(i)).get();
    }

    static Vector2 TargetOfWorld(Vector3 w) {
        return {w.x + static_cast<float>(engine::Screen::width()) / 2,
                static_cast<float>(engine::Screen::height()) / 2 - w.y};
    }
    void TapObject(const engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        // A player's finger comes after the real spotlight's first moment,
        // while which the level takes no touches.
        if (realWindows)
            harness->advanceUntil([&] { return screen->canvasGroup->blocksRaycasts; }, 0.5f);
        harness->tapAt(harness->targetPointOf(*o));
        harness->step(2);
    }
    void TapItem(int i) { TapObject(&Item(i)->gameObject()); }
    void TapWorld(Vector3 w) {
        harness->tapAt(TargetOfWorld(w));
        harness->step(2);
    }
    // A finger from world point `from` to world point `to`, in `moves` steps.
    void DragWorld(Vector3 from, Vector3 to, int moves = 8) {
        const Vector2 a = TargetOfWorld(from), b = TargetOfWorld(to);
        harness->pointerDown(a);
        harness->step();
        for (int i = 1; i <= moves; ++i) {
            harness->pointerMove(a + (b - a) * (static_cast<float>(i) / static_cast<float>(moves)));
            harness->step();
        }
        harness->pointerUp(b);
        harness->step(2);
    }
    void DragObjectTo(const engine::GameObject* o, Vector3 to) {
        ASSERT_NE(o, nullptr);
        DragWorld(o->transform().position(), to);
    }
    // The HUD's hint button, paid for with a token.
    void BuyHint() {
        ASSERT_TRUE(harness->tap("MainCanvas/UIMain/BG/Bottom/btnTips"));
        harness->step(2);
    }

    // Found flow: the object's circle and flight.
    void WaitFind() { harness->advance(1.5f); }

    FixtureLevelTips* Tips() const { return manager->FindUI<FixtureLevelTips>("UILevelTips"); }
    FixtureGuide* Guide() const { return manager->FindUI<FixtureGuide>("UIGuide"); }
    // What the hint overlay was last pointed at; under the real window,
    // what its spotlight shows now (null when it is not showing).
    engine::Image* TipsTarget() const {
        if (realWindows) {
            auto* real = manager->FindUI<glintora::UILevelTips>("UILevelTips");
            return real && Shown("UILevelTips") && real->guide ? real->guide->target.get()
                                                               : nullptr;
        }
        FixtureLevelTips* t = Tips();
        return t && !t->targets.empty() ? t->targets.back().get() : nullptr;
    }
    glintora::UIGuide* RealGuide() const { return manager->FindUI<glintora::UIGuide>("UIGuide"); }
    bool HandShown() const {
        return screen->tipsHand && screen->tipsHand->gameObject().activeSelf();
    }
    Vector3 HandAt() const { return screen->tipsHand->position(); }
    bool Touchable(int i) const {
        return Item(i)->imgSelf->raycastTarget && Item(i)->btnSelf->interactable();
    }
    int Found() const { return static_cast<int>(manager->curLvFoundCount); }
    bool Passed() const { return Shown("UILevelPass") || Shown("UIStageList"); }

    void Shot(const std::string& file) {
        if (const char* dir = std::getenv("GLINTORA_SCREENSHOT_DIR")) {
            ASSERT_TRUE(harness->renderPng(std::string(dir) + "/" + file + ".png"));
        }
    }

    bool realWindows = false;
    std::string name;
    glintora::UIStrengThenLevel* screen = nullptr;
    glintora::StrengThenContent* frame = nullptr;
};

}  // namespace teasertest
