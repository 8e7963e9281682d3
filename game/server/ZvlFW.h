#pragma once

// The server framework's host object: created with Network::instance() and
// alive until the process ends. Each frame (Update, called by the ZvlFWHost
// component of the object "ZvlFW") it runs the download routines and moves the server clock on by
// one second per elapsed second; it listens to the engine log and sends error, exception and assert
// lines to the server's log endpoint, dropping a line identical to the one before it so that a
// failing log request cannot feed itself.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ZorvelFW {

class ZvlFW {
public:
    // The engine's log types, numbered as the framework knows them.
    enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
    // A routine step; returns false once the routine has ended.
    using Routine = std::function<bool()>;
    // Where forwarded lines go (Network::Log unless replaced).
    using Sender = std::function<void(const std::string& line)>;

    ZvlFW();
    ~ZvlFW();
    ZvlFW(const ZvlFW&) = delete;
    ZvlFW& operator=(const ZvlFW&) = delete;

    bool bIsShowStackTrace = true;
    std::string lastLogString;
    std::string lastLogStackTrace;
    LogType lastLogType = LogType::Log;
    float lastdelta = 0;

    void HandleMessage(const std::string& logString, const std::string& logStackTrace,
                       LogType logType);

    // One frame of `dt` seconds.
    void Update(float dt);
    // Runs `routine` once a frame, from the next Update, until it returns false.
    void StartRoutine(Routine routine);
    std::size_t RoutineCount() const { return routines_.size() + pending_.size(); }

    // Makes sure the current scene (if any) has the object "ZvlFW" with the
    // ZvlFWHost component that calls Update every frame. Cheap when it has.
    void AttachToScene();

    // Replaces where forwarded lines go; an empty sender restores Network::Log.
    void SetSender(Sender sender) { sender_ = std::move(sender); }

    static LogType TypeOf(engine::LogLevel level);

private:
    engine::Log::ListenerId listener_ = 0;
    std::thread::id mainThread_;
    std::vector<Routine> routines_;
    std::vector<Routine> pending_;  // started during Update
    Sender sender_;
    engine::Handle<engine::GameObject> object_;
};

}  // namespace ZorvelFW
