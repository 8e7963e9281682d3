/*
 * Keeps the preferences as one JSON object in memory and mirrors it to disk. Each access goes
 * through values(), which loads the file on first use and again when the data directory changes.
 * Setters and deletions change the object and then write the whole of it through persist. The
 * state has no lock, so calls from several threads must not overlap.
 */
#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

struct State {
    bool loaded = false;
    // The directory the values were read from; a different current one makes them stale.
    std::string dir;
    nlohmann::json values = nlohmann::json::object();
};

State& state() {
    static State s;
    return s;
}

std::filesystem::path filePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "prefs.json";
}

nlohmann::json& values() {
    State& s = state();
    std::string dir = Application::persistentDataPath();
    if (s.loaded && s.dir == dir)
        return s.values;
    // Set before reading, so a missing or unreadable file is not tried again on every access.
    s.loaded = true;
    s.dir = dir;
    s.values = nlohmann::json::object();
    std::ifstream in(filePath(), std::ios::binary);
    if (!in)
        return s.values;
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns exceptions off: bad text gives a discarded value, which fails the
    // is_object test just as a valid array or number does.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_object())
        s.values = std::move(j);
    else
        Log::warning("preferences file " + filePath().string() + " is unreadable; starting empty");
    return s.values;
}

bool writeAtomically(const std::filesystem::path& file, const std::string& text) {
    // Same directory as the target, so the rename stays within one file system.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* p = text.data();
    std::size_t left = text.size();
    // Continues after a short write from where the last one stopped.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even when the flush failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// A failed write is only logged; the change stays in memory and goes out with the next successful
// write.
void persist() {
    if (!Preferences::save())
        Log::error("cannot write preferences to " + filePath().string());
}

}  // namespace

bool Preferences::hasKey(std::string_view key) {
    return values().contains(std::string(key));
}

int Preferences::getInt(std::string_view key, int fallback) {
    auto& v = values();
    auto it = v.find(std::string(key));
    // A value of another type counts as absent: a stored 2.5 gives the fallback here, while
    // getFloat also accepts integers.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) {
    auto& v = values();
    auto it = v.find(std::string(key));
    return it != v.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Preferences::getString(std::string_view key, std::string fallback) {
    auto& v = values();
    auto it = v.find(std::string(key));
    return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Preferences::setInt(std::string_view key, int value) {
    values()[std::string(key)] = value;
    persist();
}

void Preferences::setFloat(std::string_view key, float value) {
    // Widening a float to double is exact, so getFloat returns the same number.
    values()[std::string(key)] = static_cast<double>(value);
    persist();
}

void Preferences::setString(std::string_view key, std::string value) {
    values()[std::string(key)] = std::move(value);
    persist();
}

void Preferences::deleteKey(std::string_view key) {
    // Erasing an unknown key does nothing, but the file is still written.
    values().erase(std::string(key));
    persist();
}

void Preferences::deleteAll() {
    values() = nlohmann::json::object();
    persist();
}

bool Preferences::save() {
    return writeAtomically(filePath(), values().dump(2));
}

void Preferences::reload() {
    // Only marks the values stale; the next access replaces them.
    state().loaded = false;
}

}  // namespace engine
