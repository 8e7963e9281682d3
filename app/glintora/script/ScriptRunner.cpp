/*
 * Carries out script commands one at a time against a live game and turns the outcome into an exit
 * code. Commands come from a ScriptSource: prepare() uses up the leading locale commands and keeps
 * the first other one, which run() picks up after one empty frame. execute() handles each command
 * and returns either nothing or a Failure that ends the script. Input and waiting go through
 * step(), so gestures and pauses share one clock and one event buffer, while SDK answers go to the
 * presenter shared with the SDK. prepare() must come before run(), which otherwise finds no
 * command to start from.
 */
#include "app/glintora/script/ScriptRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/glintora/script/GameState.h"
#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FieldLookup.h"
#include "engine/testing/ObjectPath.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace glintora {

namespace {

using engine::Gestures;
using engine::Vector2;

// How long an `sdk` answer may take to reach the game's listener.
constexpr auto kSdkAnswerTimeout = std::chrono::seconds(5);
// A pinch's fingers start this far apart (design pixels), closer when the
// factor would spread them past the screen's width.
constexpr float kPinchSpread = 300;
constexpr float kPinchMaxSpread = 1000;

// One line of JSON; text that is not UTF-8 shows as U+FFFD rather than
// failing the dump.
std::string dumpLine(const engine::Json& json) {
    return json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string lineText(const ScriptCommand& c) {
    return "line " + std::to_string(c.line) + ": " + c.source;
}

}  // namespace

// Attribution and login are held as well, so that the script's `sdk` commands can answer them.
ScriptRunner::ScriptRunner(std::unique_ptr<ScriptSource> source, Output output)
    : source_(std::move(source)),
      output_(std::move(output)),
      presenter_(std::make_shared<devsdk::CommandPresenter>(
          devsdk::CommandPresenter::Holds{.attribution = true, .login = true})) {}

// exitCode is written on every path, with kSucceeded when a runner is returned, so the caller
// tells the cases apart by the null pointer and not by the code.
std::unique_ptr<ScriptRunner> ScriptRunner::startFromFile(const std::string& file, int& exitCode) {
    Output toStdout = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);  // a driver waits for each line as it comes
    };
    auto source = ScriptSource::open(file);
    if (!source) {
        toStdout(source.error().message);
        exitCode = kMalformed;
        return nullptr;
    }
    // From here on the runner owns the output function. An error in opening had to be printed
    // before this move, and prepare() prints its own errors through the runner.
    auto runner = std::make_unique<ScriptRunner>(std::move(source).value(), std::move(toStdout));
    if (auto stop = runner->prepare()) {
        exitCode = *stop;
        return nullptr;
    }
    exitCode = kSucceeded;
    return runner;
}

// The source cannot be rewound, so the first command that is not `locale` is stored in pending_
// for run(). On standard input this waits until such a line arrives or the input ends.
std::optional<int> ScriptRunner::prepare() {
    while (true) {
        auto next = source_->next();
        if (!next) {
            say(next.error().message);
            return kMalformed;
        }
        // The outer result tells of a malformed line; an empty optional inside it means the script
        // is over. ended_ then makes run() return without playing a single frame.
        if (!next.value()) {
            ended_ = true;
            return std::nullopt;
        }
        if (next.value()->verb != ScriptVerb::Locale) {
            pending_ = std::move(next.value());
            return std::nullopt;
        }
        engine::Locale::setOverride(next.value()->text);
    }
}

// The runtime and back end are kept as plain pointers and must stay alive while the script runs;
// the SDK is shared.
int ScriptRunner::run(engine::Runtime& runtime, engine::Backend* backend,
                      std::shared_ptr<devsdk::Zorvelink> sdk) {
    runtime_ = &runtime;
    backend_ = backend;
    sdk_ = std::move(sdk);
    if (ended_)
        return kSucceeded;
    // Start-up: the scene's first frame starts every component.
    step({});
    std::optional<ScriptCommand> command = std::move(pending_);
    // The next command is read only after the current one is done, so a driver on standard input
    // can choose its next line from what was printed. A malformed line met here ends the run after
    // the earlier commands have already taken effect.
    while (command) {
        if (auto failed = execute(*command)) {
            say(lineText(*command) + ": " + failed->message);
            return kFailed;
        }
        // Looked at after the failure check, so a command that fails in the same frame in which
        // the game quits still gives kFailed.
        if (engine::Application::isQuitRequested()) {
            engine::Log::info("script: the game quit at line " + std::to_string(command->line) +
                              "; the rest of the script is not run");
            return kSucceeded;
        }
        auto next = source_->next();
        if (!next) {
            say(next.error().message);
            return kMalformed;
        }
        command = std::move(next.value());
    }
    return kSucceeded;
}

// Built anew at each call, so a change of screen size counts from the next command on.
engine::DesignSpace ScriptRunner::screen() const {
    return engine::DesignSpace({static_cast<float>(engine::Screen::width()),
                                static_cast<float>(engine::Screen::height())});
}

void ScriptRunner::step(const engine::InputFrame& injected) {
    // The buffer is a member to reuse its storage. It has to be emptied first, or the input of
    // earlier frames would be played again.
    events_.clear();
    if (backend_)
        backend_->pollEvents(events_);
    events_.insert(events_.end(), injected.begin(), injected.end());
    runtime_->step(kFrameTime, events_);
}

void ScriptRunner::play(const std::vector<engine::InputFrame>& frames) {
    // A game that has quit runs no more frames, as a process that ended.
    for (const auto& frame : frames) {
        if (engine::Application::isQuitRequested())
            return;
        // One input frame is one step, so a gesture of 30 frames takes 30/60 = 0.5 s of game time.
        step(frame);
    }
}

engine::GameObject* ScriptRunner::resolve(const std::string& text) const {
    // A registered window's name first, then a path below it; otherwise a
    // scene path from a root object. Steps may be patterns ("*", "**"); the
    // first match counts.
    using engine::ObjectPath;
    auto first = [](const std::vector<engine::GameObject*>& all) {
        return all.empty() ? nullptr : all.front();
    };
    const std::string_view path = text;
    // "Shop/Close/Icon" gives the head "Shop" and, if a window of that name is registered, the
    // rest "Close/Icon". Without a slash the head is the whole text.
    const std::string_view head = path.substr(0, path.find('/'));
    if (UIManager* manager = UIManager::Instance()) {
        // Once a window matches the head, the search stays below it: a rest that is not found
        // there gives null and is not tried as a scene path.
        if (auto* window = manager->FindUI<UIBase>(head)) {
            engine::GameObject& root = window->gameObject();
            if (head.size() == path.size())
                return &root;
            const std::string_view rest = path.substr(head.size() + 1);
            return ObjectPath::isPattern(rest) ? first(ObjectPath::matchBelow(root, rest, true))
                                               : root.find(rest);
        }
    }
    const engine::Scene& scene = runtime_->scene();
    return ObjectPath::isPattern(path) ? first(ObjectPath::matchInScene(scene, path, true))
                                       : scene.find(path);
}

// The tap is aimed at the object's centre on the screen and not delivered to the object itself, so
// the game decides what receives it. `what` is used only to word the failure.
ScriptRunner::Outcome ScriptRunner::tapObject(const engine::GameObject* object,
                                              const std::string& what) {
    if (!object)
        return Failure{"there is no " + what};
    if (!object->activeInHierarchy())
        return Failure{what + " is not active"};
    const auto space = screen();
    play(Gestures::tap(space.toTarget(space.centreOf(*object))));
    return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::execute(const ScriptCommand& c) {
    const auto space = screen();
    // Takes a pair of numbers in design pixels: at(0) uses numbers 0 and 1, at(2) uses 2 and 3.
    // The command must already hold that many.
    auto at = [&](std::size_t i) { return space.toTarget({c.numbers[i], c.numbers[i + 1]}); };
    switch (c.verb) {
        case ScriptVerb::Frames:
        // Both verbs carry their length as a frame count. Quitting is checked before each frame,
        // so a long wait ends early; a count of 0 does nothing.
        case ScriptVerb::Wait:
            for (std::int64_t i = 0; i < c.frames && !engine::Application::isQuitRequested(); ++i)
                step({});
            return std::nullopt;
        case ScriptVerb::Tap:
            return tapObject(resolve(c.text), "object at " + c.text);
        case ScriptVerb::Press: {
            UIManager* manager = UIManager::Instance();
            UIBase* window = manager ? manager->FindUI<UIBase>(c.text) : nullptr;
            if (!window)
                return Failure{"no window " + c.text + " is registered"};
            // Reaches the object through a field of the window, so the script needs no path to it.
            // A null reference is left to tapObject(), whose message then names window and field.
            auto object = engine::FieldLookup::referencedObject(*window, c.field);
            if (!object)
                return Failure{object.error().message};
            return tapObject(object.value(), c.text + "." + c.field);
        }
        case ScriptVerb::TapAt:
            play(Gestures::tap(at(0)));
            return std::nullopt;
        case ScriptVerb::Drag:
            play(Gestures::drag(at(0), at(2), static_cast<int>(c.frames)));
            return std::nullopt;
        case ScriptVerb::Pinch: {
            const float factor = c.numbers[2];
            // A factor of 2 gives min(300, 1000 / 2) = 300; a factor of 5 gives min(300, 1000 / 5)
            // = 200, which spreads to 1000. Factors below 1 count as 1 here, since those fingers
            // move together, and this also keeps 0 out of the division.
            const float spread = std::min(kPinchSpread, kPinchMaxSpread / std::max(factor, 1.0f));
            play(
                Gestures::pinch(at(0), spread * space.scale(), factor, static_cast<int>(c.frames)));
            return std::nullopt;
        }
        case ScriptVerb::KeyBack:
            play(Gestures::backKey());
            return std::nullopt;
        case ScriptVerb::Sdk:
            return answerSdk(c);
        case ScriptVerb::Network:
            engine::Application::setReachabilityOverride(
                c.on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                     : engine::NetworkReachability::NotReachable);
            return std::nullopt;
        // Only a `locale` that follows some other command gets here; prepare() has applied the
        // leading ones.
        case ScriptVerb::Locale:
            engine::Locale::setOverride(c.text);
            return std::nullopt;
        case ScriptVerb::Screenshot:
            return screenshot(c.text);
        // Prints the same kind of snapshot that expect() searches, so what is seen here can be
        // used to write a check.
        case ScriptVerb::State:
            say(dumpLine(GameState::capture(space)));
            return std::nullopt;
        case ScriptVerb::Expect:
            return expect(c);
    }
    // Every case above returns, so this is reached only by a verb without a case.
    return Failure{"unknown command"};
}

// Each presenter call reports whether a request was waiting for that answer; `waiting` only names
// the request for the failure message.
ScriptRunner::Outcome ScriptRunner::answerSdk(const ScriptCommand& c) {
    using devsdk::AdvertKind;
    using devsdk::AdvertOutcome;
    auto& p = *presenter_;
    bool answered = false;
    const char* waiting = "";
    switch (c.sdk) {
        case SdkAnswer::AttributionOrganic:
        case SdkAnswer::AttributionNonOrganic:
            answered = p.answerAttribution(c.sdk == SdkAnswer::AttributionOrganic);
            waiting = "attribution request";
            break;
        case SdkAnswer::RewardGranted:
        case SdkAnswer::RewardClosed:
            answered = p.finishAdvert(AdvertKind::Rewarded, c.sdk == SdkAnswer::RewardGranted
                                                                ? AdvertOutcome::Watched
                                                                : AdvertOutcome::Closed);
            waiting = "rewarded advert";
            break;
        // Closing an interstitial or app-open advert counts as Watched; only a rewarded advert
        // tells watched and closed apart.
        case SdkAnswer::InterstitialClosed:
            answered = p.finishAdvert(AdvertKind::Interstitial, AdvertOutcome::Watched);
            waiting = "interstitial advert";
            break;
        case SdkAnswer::AppOpenClosed:
            answered = p.finishAdvert(AdvertKind::AppOpen, AdvertOutcome::Watched);
            waiting = "app-open advert";
            break;
        case SdkAnswer::PaySuccess:
        case SdkAnswer::PayFail:
            answered = p.answerPurchase(c.sdk == SdkAnswer::PaySuccess);
            waiting = "purchase";
            break;
        case SdkAnswer::LoginOk:
        case SdkAnswer::LoginFail:
            // A successful login passes on the command's text; an empty optional stands for a
            // failed one.
            answered =
                p.answerLogin(c.sdk == SdkAnswer::LoginOk ? std::optional(c.text) : std::nullopt);
            waiting = "login";
            break;
        case SdkAnswer::ReviewDone:
            answered = p.dismissReview();
            waiting = "review notice";
            break;
    }
    // An answer is not kept for later: the script must first run enough frames for the game to
    // make the request.
    if (!answered)
        return Failure{std::string("no ") + waiting + " is waiting for an answer"};
    // The answer reaches the game's listener on the SDK's thread; once that
    // has run, the listener's hand-over is queued for the next frame.
    if (sdk_ && !sdk_->waitIdle(kSdkAnswerTimeout))
        return Failure{"the SDK did not deliver the answer within 5 s"};
    return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::expect(const ScriptCommand& c) {
    const engine::Json state = GameState::capture(screen());
    // `actual` points into `state`, so the snapshot has to live until the message is built.
    const engine::Json* actual = c.path->find(state);
    if (!actual)
        return Failure{"failed: " + c.path->text() + " names nothing in the state"};
    auto holds = engine::JsonCheck::compare(*actual, c.op, c.value);
    const std::string shown = dumpLine(*actual);
    // An error means the two values could not be compared, and its reason is shown; a plain false
    // below means they were compared and the check did not hold.
    if (!holds)
        return Failure{"failed: " + holds.error().message + " (actual " + shown + ")"};
    if (!holds.value())
        return Failure{"failed: actual " + shown};
    return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::screenshot(const std::string& file) {
    if (!backend_)
        return Failure{"no back end to draw with"};
    // Draws the current draw list without a step, so the picture shows the state the last command
    // left and no game time passes.
    backend_->renderFrame(runtime_->drawList());
    if (auto saved = backend_->screenshot(file); !saved)
        return Failure{saved.error().message};
    return std::nullopt;
}

}  // namespace glintora
