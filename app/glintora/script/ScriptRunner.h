#pragma once

// Plays a script against the running game, headless, on the fixed test
// clock: each frame is 1/60 s of game time, run as fast as the machine
// goes. Input goes through the real input path (engine InputEvents, as the
// window back end makes them). Start-up, the scene's first frame, runs at
// the first command that is not `locale`.
//
// Everything the script prints (state, failures, errors) is one line each
// through `Output`; logs stay on the engine log. Exit codes: 0 when the
// script ends (or the game quits), 1 when an expect or a command fails, 2
// for a malformed line.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/glintora/script/ScriptCommand.h"
#include "app/glintora/script/ScriptSource.h"
#include "devsdk/CommandPresenter.h"
#include "devsdk/Zorvelink.h"
#include "engine/testing/DesignSpace.h"
#include "engine/testing/Gestures.h"

namespace engine {
class Backend;
class GameObject;
class Runtime;
}  // namespace engine

namespace glintora {

class ScriptRunner {
public:
    using Output = std::function<void(const std::string& line)>;

    static constexpr int kSucceeded = 0;
    static constexpr int kFailed = 1;
    static constexpr int kMalformed = 2;
    static constexpr float kFrameTime = 1.0f / 60;

    ScriptRunner(std::unique_ptr<ScriptSource> source, Output output);

    // glintora's --script FILE ("-": standard input), printing to standard
    // output: opens the script and prepares it. Null, with `exitCode` set,
    // when it stops before start-up (unreadable or malformed).
    static std::unique_ptr<ScriptRunner> startFromFile(const std::string& file, int& exitCode);

    // The presenter to give the desktop SDK: adverts, purchases, attribution
    // and login wait for the script's `sdk` answers.
    const std::shared_ptr<devsdk::CommandPresenter>& presenter() const { return presenter_; }

    // Before the scene loads: reads up to the first command that is not
    // `locale`, setting the device locale from those. The exit code when
    // the script stops here (a malformed line), otherwise nothing.
    std::optional<int> prepare();

    // Runs the rest against the loaded scene and returns the exit code.
    // `backend` (screenshots, its own events) and `sdk` may be null; the
    // commands that need them then fail.
    int run(engine::Runtime& runtime, engine::Backend* backend,
            std::shared_ptr<devsdk::Zorvelink> sdk);

private:
    struct Failure {
        std::string message;
    };
    using Outcome = std::optional<Failure>;

    Outcome execute(const ScriptCommand& command);
    Outcome tapObject(const engine::GameObject* object, const std::string& what);
    Outcome answerSdk(const ScriptCommand& command);
    Outcome expect(const ScriptCommand& command);
    Outcome screenshot(const std::string& file);
    void play(const std::vector<engine::InputFrame>& frames);
    void step(const engine::InputFrame& injected);
    engine::DesignSpace screen() const;
    engine::GameObject* resolve(const std::string& path) const;
    void say(const std::string& line) { output_(line); }

    std::unique_ptr<ScriptSource> source_;
    Output output_;
    std::shared_ptr<devsdk::CommandPresenter> presenter_;
    std::optional<ScriptCommand> pending_;  // the first command after the locales
    bool ended_ = false;

    engine::Runtime* runtime_ = nullptr;
    engine::Backend* backend_ = nullptr;
    std::shared_ptr<devsdk::Zorvelink> sdk_;
    std::vector<engine::InputEvent> events_;
};

}  // namespace glintora
