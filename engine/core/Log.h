#pragma once

// The engine log stream: every subsystem writes here, listeners (the console,
// the test harness, the server's log forwarder) subscribe. Thread-safe:
// SDK threads log too.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Assert, Exception };

std::string_view logLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string stackTrace;  // empty where the platform has none
};

class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;
    using ListenerId = int;

    // Adds a listener and returns its id for removeListener. Listeners run on
    // the thread that logs; a listener that logs is called again for its own line, so it must
    // not log unconditionally.
    static ListenerId addListener(Listener listener);
    static void removeListener(ListenerId id);

    // Writes lines of level >= this to standard error (Info by default;
    // GLINTORA_LOG_LEVEL=debug|info|warning|error|none changes it).
    static void setConsoleLevel(std::optional<LogLevel> level);

    static void write(LogLevel level, std::string message, std::string stackTrace = {});
    static void debug(std::string message) { write(LogLevel::Debug, std::move(message)); }
    static void info(std::string message) { write(LogLevel::Info, std::move(message)); }
    static void warning(std::string message) { write(LogLevel::Warning, std::move(message)); }
    static void error(std::string message) { write(LogLevel::Error, std::move(message)); }
    // For failures nobody above can act on: an error line "what: message"
    // when `status` failed, nothing otherwise.
    static void errorIfFailed(const Status& status, std::string_view what) {
        if (!status)
            error(std::string(what) + ": " + status.error().message);
    }
};

}  // namespace engine
