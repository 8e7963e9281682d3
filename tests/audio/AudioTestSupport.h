#pragma once

// Shared by the audio suites: a clean mixer per test with a chosen SDL audio
// driver, waiting on real playback, reading the disk driver's output and
// catching log lines.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace audiotest {

// Sets (or clears, with nullptr) one environment variable for the life of
// the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(had_ ? old_.c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const char* value) {
        if (value)
            ::setenv(name_.c_str(), value, 1);
        else
            ::unsetenv(name_.c_str());
    }
    std::string name_;
    bool had_ = false;
    std::string old_;
};

// Closes the mixer before and after each test, so every test opens it with
// its own driver and leaves nothing playing. The driver is SDL's dummy
// output (real-time mixing, nothing heard) unless a test sets another.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioMixer::close();
        engine::AudioListener::setVolume(1);
        driver_ = std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "dummy");
    }
    void TearDown() override {
        engine::AudioMixer::close();
        engine::AudioListener::setVolume(1);
        driver_.reset();
    }

private:
    std::unique_ptr<ScopedEnv> driver_;
};

// Polls `done` in real time (the dummy and disk drivers play on their own
// thread) until it holds or `seconds` pass.
inline bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// The disk driver's output as signed 16-bit samples.
inline std::vector<std::int16_t> readSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    return samples;
}

inline std::size_t loudSamples(const std::vector<std::int16_t>& samples, int threshold = 300) {
    std::size_t n = 0;
    for (std::int16_t s : samples)
        if (s > threshold || s < -threshold)
            ++n;
    return n;
}

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::addListener([this](const engine::LogEntry& e) { entries.push_back(e); });
    }
    ~LogCapture() { engine::Log::removeListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count(engine::LogLevel level, const std::string& fragment) const {
        int n = 0;
        for (const auto& e : entries)
            if (e.level == level && e.message.find(fragment) != std::string::npos)
                ++n;
        return n;
    }

    std::vector<engine::LogEntry> entries;

private:
    engine::Log::ListenerId id_ = 0;
};

}  // namespace audiotest
