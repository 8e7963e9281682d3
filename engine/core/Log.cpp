/*
 * Keeps one process-wide log state and passes each entry first to standard error, if its level
 * qualifies, then to the listeners in the order they were added. One mutex guards the listener
 * list, the id counter and the console level, and stays held while listeners run, so a slow
 * listener holds up other threads that log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {
namespace {

struct Registration {
    Log::ListenerId id;
    Log::Listener listener;
};

// Null means no console output at all. An unset variable gives Info, and so does any unrecognised
// text; the match is case-sensitive, so "DEBUG" also gives Info.
std::optional<LogLevel> consoleLevelFromEnvironment() {
    const char* value = std::getenv("GLINTORA_LOG_LEVEL");
    if (value == nullptr) return LogLevel::Info;
    if (std::strcmp(value, "debug") == 0) return LogLevel::Debug;
    if (std::strcmp(value, "warning") == 0) return LogLevel::Warning;
    if (std::strcmp(value, "error") == 0) return LogLevel::Error;
    if (std::strcmp(value, "none") == 0) return std::nullopt;
    return LogLevel::Info;
}

struct LogState {
    std::recursive_mutex mutex;  // recursive: a listener that logs must not deadlock
    std::vector<Registration> listeners;
    Log::ListenerId nextId = 1;
    std::optional<LogLevel> consoleLevel = consoleLevelFromEnvironment();
};

// Built on first use, so code that logs during static initialisation finds it ready; the
// environment is read only then.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Assert: return "assert";
        case LogLevel::Exception: return "exception";
    }
    return "unknown";
}

Log::ListenerId Log::addListener(Listener listener) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    ListenerId id = s.nextId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

void Log::removeListener(ListenerId id) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    std::erase_if(s.listeners, [id](const Registration& r) { return r.id == id; });
}

void Log::setConsoleLevel(std::optional<LogLevel> level) {
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.consoleLevel = level;
}

void Log::write(LogLevel level, std::string message, std::string stackTrace) {
    auto& s = state();
    LogEntry entry{level, std::move(message), std::move(stackTrace)};
    // Listeners are called under the lock so that removeListener guarantees
    // no call is in flight once it returns.
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // Relies on LogLevel being declared in rising severity: at Warning, Info is dropped while
    // Error, Assert and Exception print. The level filters the console only; listeners receive
    // every entry.
    if (s.consoleLevel && level >= *s.consoleLevel) {
        std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(logLevelName(level).size()),
                     logLevelName(level).data(), entry.message.c_str());
    }
    for (const auto& r : s.listeners) r.listener(entry);
}

}  // namespace engine
