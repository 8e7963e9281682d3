/*
 * Turns each call, callback or note into one JSON object and passes it to write(), which appends
 * it to the file and repeats it in the engine log. Arguments go through toJson, which maps each
 * native value to its JSON counterpart. The JSON type keeps insertion order, so the order of the
 * assignments is the order of the fields in a line.
 */
#include "devsdk/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/bridge/NativeProxy.h"
#include "engine/core/Log.h"

namespace devsdk {

namespace {

using Json = nlohmann::ordered_json;

std::string utcNow() {
    auto now = std::chrono::system_clock::now();
    // Whole milliseconds are split below: 1766471400250 gives 1766471400 seconds and a ".250"
    // suffix.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    // The reentrant form fills a local struct, so threads logging at once do not share a buffer.
    gmtime_r(&seconds, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

Json toJson(const engine::NativeValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, engine::NativeProxyRef>) {
                // A null listener is written with an empty name.
                return Json{{"listener", v ? v->interfaceName() : std::string()}};
            } else {
                return Json(v);
            }
        },
        value);
}

Json toJson(const engine::NativeArgs& args) {
    Json list = Json::array();
    for (const auto& a : args)
        list.push_back(toJson(a));
    return list;
}

}  // namespace

// Opened for appending, so earlier runs' lines stay. If opening fails, the lines still reach the
// engine log.
AnalyticsLog::AnalyticsLog(std::filesystem::path file)
    : file_(std::move(file)), out_(file_, std::ios::binary | std::ios::app) {
    if (!out_)
        engine::Log::warning("devsdk: cannot open " + file_.string());
}

void AnalyticsLog::call(std::string_view method, const engine::NativeArgs& args) {
    Json j;
    j["time"] = utcNow();
    j["kind"] = "call";
    j["method"] = method;
    j["args"] = toJson(args);
    // With the replace handler, invalid UTF-8 in an argument becomes a replacement character; the
    // default handler would throw.
    write(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsLog::callback(std::string_view listener, std::string_view method,
                            const engine::NativeArgs& args) {
    Json j;
    j["time"] = utcNow();
    j["kind"] = "callback";
    j["listener"] = listener;
    j["method"] = method;
    j["args"] = toJson(args);
    write(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsLog::note(std::string_view what, std::string_view detail) {
    Json j;
    j["time"] = utcNow();
    j["kind"] = what;
    j["detail"] = detail;
    write(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsLog::write(std::string line) {
    {
        // Holds through the flush, so lines from different threads do not mix. The engine log is
        // written after the lock is released.
        std::lock_guard lock(mutex_);
        if (out_) {
            out_ << line << '\n';
            out_.flush();
        }
    }
    engine::Log::info("devsdk: " + line);
}

}  // namespace devsdk
