/*
 * Checks that preferences written through the static Preferences class reach prefs.json in the
 * data directory and come back after a reload, which also stands in for a restart of the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"

namespace {

using engine::Application;
using engine::Preferences;

TEST(Preferences, ValuesSurviveAReloadAndTheFileIsWrittenWhole) {
    testsupport::TempDir dir;
    // Must come before reload, so that the preferences are read from the empty temporary
    // directory.
    Application::setDataDirectory(dir.path());
    Preferences::reload();
    EXPECT_FALSE(Preferences::hasKey("volume"));
    EXPECT_EQ(Preferences::getInt("missing", 7), 7);
    Preferences::setInt("level", 12);
    Preferences::setFloat("volume", 0.25f);
    Preferences::setString("name", "Zoë");
    Preferences::reload();
    EXPECT_EQ(Preferences::getInt("level"), 12);
    EXPECT_FLOAT_EQ(Preferences::getFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::getString("name"), "Zoë");
    EXPECT_EQ(Preferences::getInt("name", -1), -1) << "a string is not an int";

    auto file = dir.path() / "prefs.json";
    std::ifstream in(file);
    // With false as the last argument a parse error gives a discarded value instead of an
    // exception, and is_object then fails the test.
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["level"], 12);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));

    Preferences::deleteKey("level");
    Preferences::reload();
    EXPECT_FALSE(Preferences::hasKey("level"));

    // A damaged file reads as empty instead of failing.
    std::ofstream(file) << "{not json";
    Preferences::reload();
    EXPECT_FALSE(Preferences::hasKey("volume"));
    // The directory is reset first, so the reload no longer reads the temporary one.
    Application::resetDataDirectory();
    Preferences::reload();
}

}  // namespace
