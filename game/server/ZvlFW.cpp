#include "game/server/ZvlFW.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Scene.h"
#include "game/server/Network.h"
#include "game/server/ZvlFWHost.h"

namespace ZorvelFW {

ZvlFW::ZvlFW() : mainThread_(std::this_thread::get_id()) {
    listener_ = engine::Log::addListener([this](const engine::LogEntry& entry) {
        // Lines logged on other threads are not forwarded: the request must be
        // sent from the main thread.
        if (std::this_thread::get_id() != mainThread_)
            return;
        HandleMessage(entry.message, entry.stackTrace, TypeOf(entry.level));
    });
}

ZvlFW::~ZvlFW() {
    engine::Log::removeListener(listener_);
}

ZvlFW::LogType ZvlFW::TypeOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Error:
            return LogType::Error;
        case engine::LogLevel::Assert:
            return LogType::Assert;
        case engine::LogLevel::Warning:
            return LogType::Warning;
        case engine::LogLevel::Exception:
            return LogType::Exception;
        case engine::LogLevel::Debug:
        case engine::LogLevel::Info:
            return LogType::Log;
    }
    return LogType::Log;
}

void ZvlFW::HandleMessage(const std::string& logString, const std::string& logStackTrace,
                          LogType logType) {
    if (logString.empty() && logStackTrace.empty())
        return;
    if (logString == lastLogString && logStackTrace == lastLogStackTrace &&
        logType == lastLogType) {
        return;
    }
    lastLogString = logString;
    lastLogStackTrace = logStackTrace;
    lastLogType = logType;

    const std::string stack = bIsShowStackTrace ? logStackTrace : std::string();
    std::string line;
    switch (logType) {
        case LogType::Error:
        case LogType::Exception: {
            std::string device =
                "deviceName: " + engine::DeviceInfo::deviceName() +
                "\ndeviceModel: " + engine::DeviceInfo::deviceModel() +
                "\noperatingSystem:" + engine::DeviceInfo::operatingSystem() +
                "\ngraphicsDeviceName: " + engine::DeviceInfo::graphicsDeviceName() + "\n";
            line = device + (logType == LogType::Error ? "\nError: " : "\nException: ") +
                   logString + "\nstack trace: " + stack;
            break;
        }
        case LogType::Assert:
            line = "Assert: " + logString + "\nstack trace: " + stack;
            break;
        case LogType::Warning:
        case LogType::Log:
            return;
    }
    if (line.empty())
        return;
    if (sender_) {
        sender_(line);
    } else {
        Network::instance().Log(line);
    }
}

void ZvlFW::StartRoutine(Routine routine) {
    if (routine)
        pending_.push_back(std::move(routine));
}

void ZvlFW::AttachToScene() {
    if (object_)
        return;
    auto* scene = engine::Scene::current();
    if (scene == nullptr)
        return;
    auto& object = scene->createObject("ZvlFW");
    object.addComponent<ZvlFWHost>();
    object_ = &object;
}

void ZvlFW::Update(float dt) {
    // Web request completions arrive from the frame driver's poll, before
    // the scene's updates.
    // Routines started during this pass (by a callback) run from the next frame.
    routines_.insert(routines_.end(), std::make_move_iterator(pending_.begin()),
                     std::make_move_iterator(pending_.end()));
    pending_.clear();
    std::vector<Routine> running;
    running.swap(routines_);
    for (auto& routine : running) {
        if (routine())
            routines_.push_back(std::move(routine));
    }
    routines_.insert(routines_.end(), std::make_move_iterator(pending_.begin()),
                     std::make_move_iterator(pending_.end()));
    pending_.clear();

    // The server clock: one tick per whole second, at most one per frame, the
    // remainder carried over so a long frame is caught up over the next ones.
    lastdelta += dt;
    if (lastdelta >= 1.0f) {
        lastdelta -= 1.0f;
        Network::instance().cursertime += 1;
    }
}

}  // namespace ZorvelFW
