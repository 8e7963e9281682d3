/*
 * Loads ServerSettings from the shipped file, from temporary files and with environment variables
 * set, and checks which values win and which are refused. Variables override the file, and a
 * variable for one value beats the base from which the other roots are built. Environment changes
 * are process-wide, so ScopedEnv undoes them at the end of a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>
#include <optional>
#include "TempDir.h"

#include "game/server/ServerSettings.h"

namespace {

using ZorvelFW::ServerSettings;

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, since setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Just the pointer is kept, so name must outlive the object; the tests pass literals.
    const char* name_;
    // No value means the variable was not set, so the destructor removes it rather than setting it
    // to an empty string.
    std::optional<std::string> old_;
};

TEST(ServerSettings, ShippedFileHoldsTheProtocolValuesAndLoopbackRoots) {
    auto s = ServerSettings::loadDefault();
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_EQ(s.value().key, "tuvkrm%!)(40312*+*!%%");
    EXPECT_EQ(s.value().key.size(), 21u);
    EXPECT_EQ(s.value().savePassword, "pbxa58k!~)(_+**_)(_hzh46");
    EXPECT_EQ(s.value().lverClient.size(), 9u);
    EXPECT_GT(s.value().timeOffset, 0);
    EXPECT_EQ(s.value().onlineUrl, "http://127.0.0.1:8631/");
    EXPECT_EQ(s.value().serverUrl, "http://127.0.0.1:8631/s1/");
    EXPECT_EQ(s.value().chatroom, "ws://127.0.0.1:9948/?");
    std::string summary = s.value().describe();
    // describe must leave the values of key, savePassword and lverClient out of its text.
    EXPECT_EQ(summary.find(s.value().key), std::string::npos);
    EXPECT_EQ(summary.find(s.value().savePassword), std::string::npos);
    EXPECT_EQ(summary.find(s.value().lverClient), std::string::npos);
}

TEST(ServerSettings, EnvironmentOverridesSingleValuesAndTheBase) {
    ScopedEnv base("GLINTORA_SERVER_BASE", "http://127.0.0.1:9999");
    // Without this the base would decide serverUrl too, as it does the other roots below.
    ScopedEnv game("GLINTORA_SERVER_GAME_URL", "http://127.0.0.1:7000/g/s1/");
    ScopedEnv offset("GLINTORA_SERVER_TIME_OFFSET", "77");
    ScopedEnv key("GLINTORA_SERVER_KEY", "k2");
    auto s = ServerSettings::loadDefault();
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_EQ(s.value().onlineUrl, "http://127.0.0.1:9999/");
    EXPECT_EQ(s.value().mainUrl, "http://127.0.0.1:9999/member/");
    EXPECT_EQ(s.value().orderUrl, "http://127.0.0.1:9999/site/");
    EXPECT_EQ(s.value().staticUrl, "http://127.0.0.1:9999/static/");
    EXPECT_EQ(s.value().serverUrl, "http://127.0.0.1:7000/g/s1/");
    EXPECT_EQ(s.value().timeOffset, 77);
    EXPECT_EQ(s.value().key, "k2");
}

TEST(ServerSettings, RejectsBadFilesAndValues) {
    testsupport::TempDir dir;
    auto write = [&](const std::string& text) {
        auto path = dir.path() / "server.json";
        // The temporary stream is closed at the end of the statement, so the text is written
        // before the path is loaded. Each call overwrites the same file.
        std::ofstream(path) << text;
        return path;
    };
    auto good = nlohmann::json::parse(R"({"key":"k","timeOffset":5,"lverClient":"123456789",
        "savePassword":"p","onlineUrl":"http://h/","mainUrl":"http://h/m/",
        "serverUrl":"http://h/s1/","orderUrl":"http://h/o/","staticUrl":"http://h/st/",
        "chatroom":"ws://h:1/?","caFile":""})");
    // Shows that the unchanged document loads, so a refusal below is due to the one member
    // altered.
    ASSERT_TRUE(ServerSettings::load(write(good.dump())).ok());

    EXPECT_FALSE(ServerSettings::load(dir.path() / "missing.json").ok());
    EXPECT_FALSE(ServerSettings::load(write("{not json")).ok());
    struct Case {
        const char* member;
        nlohmann::json value;
    };
    const Case bad[] = {
        {"key", ""},
        {"key", 5},
        {"timeOffset", 0},
        {"timeOffset", "5"},
        {"lverClient", "12"},
        {"serverUrl", "http://h/s2/"},
        {"mainUrl", "http://h/m"},
        {"onlineUrl", "ftp://h/"},
    };
    for (const auto& c : bad) {
        auto doc = good;
        doc[c.member] = c.value;
        EXPECT_FALSE(ServerSettings::load(write(doc.dump())).ok()) << c.member << "=" << c.value;
    }
    auto missing = good;
    missing.erase("chatroom");
    EXPECT_FALSE(ServerSettings::load(write(missing.dump())).ok());

    // Stays set to the end of the scope and would fail later loads, so it comes last. 12x must be
    // refused as a whole, not read as 12.
    ScopedEnv offset("GLINTORA_SERVER_TIME_OFFSET", "12x");
    EXPECT_FALSE(ServerSettings::load(write(good.dump())).ok());
}

}  // namespace
