// glintora: the game (content/Scenes/Game) in a window, or rendered headless
// into a PNG:
//   glintora [--size WxH]                      a window (mouse = finger, Esc = back)
//   glintora --headless --screenshot FILE      one second of frames, then FILE
//   glintora --demo                            the engine's demo scene instead
//   glintora --demo --open UIDemoWidgets       opens that demo window at start
//   glintora [--headless] --first-frame        exit once the first frame is drawn
//                                              (start-up timing)
//   glintora --headless --script FILE          plays a script ("-": standard
//                                              input), see docs/script.md

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/glintora/script/ScriptRunner.h"
#include "devsdk/DevSdk.h"
#include "devsdk/OverlayPresenter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/WindowBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Locale.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "game/demo/DemoComponents.h"
#include "game/demo/DemoScene.h"
#include "game/finditems/FindItemsComponents.h"
#include "game/screens/ScreenComponents.h"

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto num = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc{} && p == s.data() + s.size() && out > 0 && out <= 8192;
    };
    return num(std::string_view(text).substr(0, x), w) &&
           num(std::string_view(text).substr(x + 1), h);
}

}  // namespace

int main(int argc, char** argv) {
    auto cl = engine::CommandLine::parse(
        argc, argv, {"data-dir", "locale", "size", "screenshot", "open", "script"},
        {"headless", "first-frame", "demo", "help"});
    if (!cl) {
        std::fprintf(stderr, "glintora: %s (try --help)\n", cl.error().message.c_str());
        return 2;
    }
    const auto& opts = cl.value();
    if (opts.flag("help")) {
        std::printf(
            "usage: glintora [--data-dir DIR] [--locale TAG] [--headless] [--size WxH]\n"
            "                [--screenshot FILE] [--demo [--open WINDOW]] [--first-frame]\n"
            "       glintora --headless --script FILE|- [--data-dir DIR] [--locale TAG]\n");
        return 0;
    }
    if (auto dir = opts.value("data-dir"))
        engine::Application::setDataDirectory(*dir);
    if (auto tag = opts.value("locale"))
        engine::Locale::setOverride(*tag);
    bool headless = opts.flag("headless");
    // Without a display there is nobody to listen either: mix silently
    // (the clips still play their length, so timing stays the same).
    if (headless)
        engine::AudioMixer::preferSilentOutput();
    auto screenshot = opts.value("screenshot");
    if (screenshot && !headless) {
        std::fprintf(stderr, "glintora: --screenshot needs --headless\n");
        return 2;
    }
    std::unique_ptr<glintora::ScriptRunner> script;
    if (auto file = opts.value("script")) {
        if (!headless || screenshot) {
            std::fprintf(stderr, "glintora: --script needs --headless (and no --screenshot)\n");
            return 2;
        }
        int code = 0;
        if (!(script = glintora::ScriptRunner::startFromFile(*file, code)))
            return code;
    }

    engine::BackendOptions bo;
    bo.width = headless ? 1080 : 540;
    bo.height = headless ? 1920 : 960;
    if (auto size = opts.value("size"); size && !parseSize(*size, bo.width, bo.height)) {
        std::fprintf(stderr, "glintora: --size wants WxH (for example 540x960), not '%s'\n",
                     size->c_str());
        return 2;
    }
    bo.contentRoot = engine::Resources::root().string();

    glintora::RegisterScreenComponents();
    glintora::RegisterFindItemsComponents();
    glintora::RegisterDemoComponents();

    std::unique_ptr<engine::Backend> backend;
    if (headless) {
        auto made = engine::HeadlessBackend::create(bo);
        if (!made) {
            std::fprintf(stderr, "glintora: %s\n", made.error().message.c_str());
            return 1;
        }
        backend = std::move(made).value();
    } else {
        auto made = engine::WindowBackend::create(bo);
        if (!made) {
            std::fprintf(stderr, "glintora: %s\n", made.error().message.c_str());
            return 1;
        }
        backend = std::move(made).value();
    }

    engine::Runtime runtime;
    runtime.setTargetSize(backend->width(), backend->height());

    // The desktop stand-in answers the game's native SDK calls. Its adverts
    // and dialogs are drawn over the scene; headless (unless devsdk.json asks
    // otherwise) it answers at once instead.
    const std::string dataDir = engine::Application::persistentDataPath();
    auto sdkSettings =
        devsdk::Settings::load(std::filesystem::path(dataDir) / devsdk::Settings::kFileName);
    if (!sdkSettings) {
        std::fprintf(stderr, "glintora: %s\n", sdkSettings.error().message.c_str());
        return 1;
    }
    if (headless && sdkSettings.value().overlays == devsdk::OverlayMode::Show)
        sdkSettings.value().overlays = devsdk::OverlayMode::Skip;
    std::shared_ptr<devsdk::Presenter> presenter;
    if (sdkSettings.value().overlays == devsdk::OverlayMode::Show) {
        auto overlay = std::make_shared<devsdk::OverlayPresenter>();
        overlay->attach(runtime.scene());
        presenter = overlay;
    }
    if (script)
        presenter = script->presenter();
    auto sdk = devsdk::DevSdk::install(std::move(sdkSettings).value(), dataDir, presenter);
    if (!sdk) {
        std::fprintf(stderr, "glintora: %s\n", sdk.error().message.c_str());
        return 1;
    }

    // The scene comes after the SDK: the game asks it for the attribution
    // as soon as its controller exists.
    const char* scene = opts.flag("demo") ? "Scenes/Demo" : "Scenes/Game";
    if (auto loaded = engine::Resources::loadScene(scene, runtime.scene()); !loaded) {
        std::fprintf(stderr, "glintora: %s\n", loaded.error().message.c_str());
        return 1;
    }

    std::vector<engine::InputEvent> events;
    if (auto window = opts.value("open")) {
        // The first frame starts the scene (the window manager registers
        // itself); the window opens as if its demo button were tapped.
        runtime.step(0, events);
        auto* demo = runtime.scene().findObjectOfType<glintora::DemoScene>();
        if (!demo) {
            std::fprintf(stderr, "glintora: --open needs the demo scene\n");
            return 1;
        }
        if (auto opened = demo->OpenClosable(*window, *window); !opened) {
            std::fprintf(stderr, "glintora: %s\n", opened.error().message.c_str());
            return 1;
        }
    }
    const bool firstFrameOnly = opts.flag("first-frame");
    if (script)
        return script->run(runtime, backend.get(), sdk.value());
    if (headless) {
        // One second on the fixed clock: entrance animations have settled
        // (or a single frame when only start-up is being timed).
        const int frames = firstFrameOnly ? 1 : 60;
        for (int i = 0; i < frames; ++i) {
            events.clear();
            backend->pollEvents(events);
            runtime.step(1.0f / 60, events);
        }
        backend->renderFrame(runtime.drawList());
        if (screenshot) {
            if (auto saved = backend->screenshot(*screenshot); !saved) {
                std::fprintf(stderr, "glintora: %s\n", saved.error().message.c_str());
                return 1;
            }
        }
        return 0;
    }

    double last = engine::Clock::seconds();
    while (!engine::Application::isQuitRequested()) {
        events.clear();
        backend->pollEvents(events);
        double now = engine::Clock::seconds();
        double dt = now - last;
        last = now;
        // A stall (a dragged window, a debugger) must not jump animations.
        runtime.step(static_cast<float>(dt > 0.1 ? 0.1 : dt), events);
        backend->renderFrame(runtime.drawList());
        if (firstFrameOnly)
            break;
        double spent = engine::Clock::seconds() - now;
        if (spent < 1.0 / 60)
            engine::Clock::sleepMilliseconds(static_cast<int>((1.0 / 60 - spent) * 1000));
    }
    return 0;
}
