#pragma once

// A small game-shaped scene for the script runner: "MainCanvas" with the
// UIManager, "PopCanvas" above it, and a content folder (temp dir) with a
// probe window "UIProbe" whose parts record the input that reaches them
// through the event system, and the shipped toast window. The runner plays
// at 540 x 960 target pixels, half the design size, so every coordinate
// the script writes has to be converted.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameSingletons.h"
#include "TempDir.h"
#include "app/glintora/script/ScriptRunner.h"
#include "devsdk/DevSdk.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/events/EventHandlers.h"
#include "engine/events/PointerEventData.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Locale.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/core/DataManager.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace scripttest {

// Records the clicks and drags that reach its object.
class TapProbe : public engine::Component,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
    ENGINE_COMPONENT(TapProbe)
public:
    std::vector<engine::Vector2> clicks;  // screen points
    engine::Vector2 dragStart, dragEnd;
    int drags = 0;
    std::function<void()> onClick;

    void onPointerClick(engine::PointerEventData& e) override {
        clicks.push_back(e.position);
        if (onClick)
            onClick();
    }
    void onBeginDrag(engine::PointerEventData& e) override {
        ++drags;
        dragStart = e.pressPosition;
    }
    void onDrag(engine::PointerEventData& e) override { dragEnd = e.position; }
    void onEndDrag(engine::PointerEventData& e) override { dragEnd = e.position; }
};

// The probe window: references set on the resource (for `press`), and a
// per-frame look at the touches and the back key as game code polls them.
class ProbeWindow : public glintora::UIBase {
    ENGINE_COMPONENT(ProbeWindow)
public:
    engine::Handle<engine::Image> btnOk;
    engine::Handle<engine::Image> btnHidden;
    engine::Handle<engine::Image> btnUnset;
    int score = 0;  // a plain field: not something to press

    int updates = 0;
    int backKeys = 0;
    int maxTouches = 0;
    float pinchStart = 0, pinchEnd = 0;
    std::function<void()> onBack;

    void visitFields(engine::FieldVisitor& v) override {
        UIBase::visitFields(v);
        v.field("btnOk", btnOk);
        v.field("btnHidden", btnHidden);
        v.field("btnUnset", btnUnset);
        v.field("score", score);
    }

protected:
    void update() override {
        ++updates;
        using engine::Input;
        maxTouches = std::max(maxTouches, Input::touchCount());
        if (Input::touchCount() == 2) {
            const engine::Vector2 d = Input::getTouch(0).position - Input::getTouch(1).position;
            const float spread = std::sqrt(d.x * d.x + d.y * d.y);
            if (pinchStart == 0)
                pinchStart = spread;
            pinchEnd = spread;
        }
        if (Input::getKeyDown(engine::KeyCode::Escape)) {
            ++backKeys;
            if (onBack)
                onBack();
        }
    }
};

inline std::string probeWindowJson() {
    return R"({"name": "UIProbe", "rect": {"stretch": true},
      "components": [{"type": "ProbeWindow", "Content": "Content", "btnOk": "Content/btnOk",
                      "btnHidden": "Content/btnHidden"}],
      "children": [{"name": "Content", "rect": {"stretch": true}, "children": [
        {"name": "pad", "rect": {"size": [1080, 1000], "position": [0, -400]},
         "components": [{"type": "Image"}, {"type": "TapProbe"}]},
        {"name": "btnOk", "rect": {"size": [300, 120], "position": [0, 500]},
         "components": [{"type": "Image"}, {"type": "TapProbe"}]},
        {"name": "btnHidden", "active": false, "rect": {"size": [300, 120], "position": [0, 700]},
         "components": [{"type": "Image"}, {"type": "TapProbe"}]}]}]})";
}

class ScriptTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        engine::Log::setConsoleLevel(std::nullopt);
        glintora::RegisterShellComponents();
        engine::ComponentRegistry::add<TapProbe>();
        engine::ComponentRegistry::add<ProbeWindow>();
        gametest::GameSingletons::Reset();
        write("Prefabs/UI/UIProbe.json", probeWindowJson());
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        std::filesystem::path shipped =
            std::filesystem::path(src ? src : ".") / "content/Prefabs/UI/UITips.json";
        std::filesystem::copy_file(shipped, dir.path() / "content/Prefabs/UI/UITips.json");
        engine::Resources::setRoot(dir.path() / "content");
    }
    void TearDown() override {
        if (sdk) {
            EXPECT_TRUE(sdk->waitIdle(std::chrono::seconds(5)));
            devsdk::DevSdk::uninstall();
        }
        runner.reset();
        runtime.reset();
        engine::Resources::setRoot({});
        engine::Locale::resetOverride();
        engine::Application::setReachabilityOverride(std::nullopt);
        engine::Application::clearQuitRequest();
        gametest::GameSingletons::Reset();
    }

    void write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / "content" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    // The scene the runner plays: the game's canvases and window manager,
    // the probe window opened, and the back end to draw screenshots with.
    void BuildScene() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->setTargetSize(kWidth, kHeight);
        if (!backend) {
            engine::BackendOptions o;
            o.width = kWidth;
            o.height = kHeight;
            o.contentRoot = (dir.path() / "content").string();
            auto made = engine::HeadlessBackend::create(o);
            ASSERT_TRUE(made.ok()) << made.error().message;
            backend = std::move(made).value();
        }
        engine::Scene& scene = runtime->scene();
        auto& main = scene.createObject("MainCanvas");
        main.addComponent<engine::Canvas>();
        main.addComponent<engine::CanvasScaler>();
        manager = &main.addComponent<glintora::UIManager>();
        auto& pop = scene.createObject("PopCanvas");
        pop.addComponent<engine::Canvas>().sortingOrder = 10;
        pop.addComponent<engine::CanvasScaler>();
        manager->popUI = &pop.transform();
        auto opened = manager->OpenUI("UIProbe", false);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        probe = dynamic_cast<ProbeWindow*>(manager->uis.at("UIProbe").get());
        ASSERT_NE(probe, nullptr);
    }
    // Runs the scene's first frame, where the window manager starts the game
    // (a new player here), then puts the data hub and the open level back to
    // blank, so that a test sets exactly the state it prints.
    void StartUpThenBlank() {
        std::vector<engine::InputEvent> none;
        runtime->step(0, none);
        glintora::DataManager::Instance().Reset();
        manager->curLevel = 0;
    }
    TapProbe& Part(const std::string& name) {
        auto* o = probe->gameObject().find("Content/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<TapProbe>();
    }

    // Runs `text` as a checked script: prepare, build the scene, run.
    int Run(const std::string& text) {
        auto source = glintora::ScriptSource::fromText(text);
        if (!source) {
            output.push_back(source.error().message);
            return glintora::ScriptRunner::kMalformed;
        }
        return RunSource(std::move(source).value());
    }
    int RunSource(std::unique_ptr<glintora::ScriptSource> source) {
        MakeRunner(std::move(source));
        if (auto stop = runner->prepare())
            return *stop;
        if (!runtime)
            BuildScene();
        return runner->run(*runtime, backend.get(), sdk);
    }
    void MakeRunner(std::unique_ptr<glintora::ScriptSource> source) {
        runner = std::make_unique<glintora::ScriptRunner>(
            std::move(source), [this](const std::string& line) { output.push_back(line); });
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::HeadlessBackend> backend;
    glintora::UIManager* manager = nullptr;
    ProbeWindow* probe = nullptr;
    std::unique_ptr<glintora::ScriptRunner> runner;
    std::shared_ptr<devsdk::Zorvelink> sdk;
    std::vector<std::string> output;
};

}  // namespace scripttest
