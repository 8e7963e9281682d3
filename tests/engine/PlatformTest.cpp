/*
 * Checks command-line parsing, the choice of the data directory and log listeners. Parsing returns
 * a result that holds either the values or an error message, so ok is tested before either is
 * read. The data directory and the listeners are static state shared by the whole process, so the
 * tests that change them undo it before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"

namespace {

using engine::Application;
using engine::CommandLine;
using engine::Log;
using engine::LogEntry;
using engine::LogLevel;

TEST(CommandLine, ParsesValuesFlagsAndPositionals) {
    const char* argv[] = {"prog", "--data-dir", "/tmp/x", "--headless", "dump", "--size=540x960"};
    // The first list names options that take a value, the second names flags. Both "--name value"
    // and "--name=value" are accepted for the former, and what belongs to no option, here dump, is
    // positional.
    auto cl = CommandLine::parse(6, argv, {"data-dir", "size"}, {"headless"});
    ASSERT_TRUE(cl.ok()) << cl.error().message;
    EXPECT_EQ(cl.value().value("data-dir"), "/tmp/x");
    EXPECT_EQ(cl.value().value("size"), "540x960");
    EXPECT_TRUE(cl.value().flag("headless"));
    EXPECT_FALSE(cl.value().flag("help"));
    EXPECT_EQ(cl.value().positional(), std::vector<std::string>{"dump"});
}

TEST(CommandLine, RejectsUnknownOptionsAndMissingValues) {
    struct Case {
        std::vector<const char*> argv;
        const char* expected;
    };
    const Case cases[] = {
        {{"prog", "--nope"}, "unknown option --nope"},
        {{"prog", "--data-dir"}, "option --data-dir needs a value"},
        {{"prog", "--headless=1"}, "option --headless takes no value"},
    };
    for (const auto& c : cases) {
        // These argument vectors have no null pointer at the end, so a missing value must be
        // noticed from the count.
        auto cl = CommandLine::parse(static_cast<int>(c.argv.size()), c.argv.data(), {"data-dir"},
                                     {"headless"});
        ASSERT_FALSE(cl.ok());
        EXPECT_EQ(cl.error().message, c.expected);
    }
}

TEST(Application, DataDirectoryPrecedence) {
    testsupport::TempDir tmp;
    ::setenv("XDG_DATA_HOME", (tmp.path() / "xdg").c_str(), 1);
    ::unsetenv(Application::kDataDirEnv);
    // Drops a directory set explicitly earlier in the process, which would win over both
    // environment variables.
    Application::resetDataDirectory();
    EXPECT_EQ(Application::persistentDataPath(), (tmp.path() / "xdg" / "glintora").string());

    ::setenv(Application::kDataDirEnv, (tmp.path() / "env").c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), (tmp.path() / "env").string());

    // The explicit directory beats the environment variable still set above. Its trailing slash is
    // gone from the result, and the directory gets created.
    Application::setDataDirectory(tmp.path() / "explicit/");
    EXPECT_EQ(Application::persistentDataPath(), (tmp.path() / "explicit").string());
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "explicit"));

    Application::resetDataDirectory();
    ::unsetenv(Application::kDataDirEnv);
    ::unsetenv("XDG_DATA_HOME");
}

TEST(Log, ListenersReceiveLinesUntilRemoved) {
    std::vector<LogEntry> seen;
    auto id = Log::addListener([&](const LogEntry& e) { seen.push_back(e); });
    Log::info("one");
    Log::error("two");
    // The listener captures seen by reference, so it has to be removed before this test returns.
    Log::removeListener(id);
    Log::info("three");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].level, LogLevel::Info);
    EXPECT_EQ(seen[0].message, "one");
    EXPECT_EQ(seen[1].level, LogLevel::Error);
}

TEST(Log, ListenerMayLogWithoutDeadlock) {
    int calls = 0;
    auto id = Log::addListener([&](const LogEntry& e) {
        ++calls;
        // The inner line comes back to this same listener; the test for "outer" ends the recursion
        // there, giving 2 calls.
        if (e.message == "outer") Log::info("inner");
    });
    Log::info("outer");
    Log::removeListener(id);
    EXPECT_EQ(calls, 2);
}

}  // namespace
