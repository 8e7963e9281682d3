// Tool's save and load of whole objects, against real files.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "game/core/Tool.h"

namespace {

using glintora::Dictionary;
using glintora::List;
using glintora::PlayerData;
using glintora::Tool;

// Counts direct children without descending, temporary leftovers included. The default-constructed
// iterator is the end of the range.
std::size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(SaveFiles, LoadingAMissingFileIsNoneAndCreatesNothing) {
    testsupport::TempDir dir;
    // A missing file is a success holding an empty optional, which lets a caller tell a first
    // start from a file that exists but cannot be read.
    auto r = Tool::UniversalLoadDataByBF<PlayerData>((dir.path() / "PlayerData.txt").string());
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(r.value().has_value());
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
}

TEST(SaveFiles, SavingTwiceKeepsOneFileWithTheSecondObjectAndLogsItsPath) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "LevelStarConfig.txt").string();
    std::vector<engine::LogEntry> lines;
    // The listener writes into lines by reference, so it has to be removed while lines is still
    // alive. Removing it before the load also keeps the count below to what the two saves logged.
    const auto id =
        engine::Log::addListener([&](const engine::LogEntry& e) { lines.push_back(e); });
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, Dictionary<double, int>{{1, 3}}).ok());
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, Dictionary<double, int>{{2, 1}, {3, 2}}).ok());
    engine::Log::removeListener(id);
    auto r = Tool::UniversalLoadDataByBF<Dictionary<double, int>>(path);
    ASSERT_TRUE(r.ok() && r.value().has_value());
    // Key 1 from the first save must be gone: the second save replaces the content and does not
    // merge with it.
    EXPECT_TRUE(*r.value() == (Dictionary<double, int>{{2, 1}, {3, 2}}));
    // One entry also means that no temporary file stays behind next to the target.
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[1].message, std::filesystem::absolute(path).string());
}

TEST(SaveFiles, UnreadableFilesReachTheCallerNamingThePath) {
    testsupport::TempDir dir;
    const std::string garbage = (dir.path() / "PlayerData.txt").string();
    ASSERT_TRUE(engine::AtomicFile::write(garbage, "not a save").ok());
    auto r = Tool::UniversalLoadDataByBF<PlayerData>(garbage);
    ASSERT_FALSE(r.ok());
    // rfind with start position 0 matches at the very beginning or not at all, so the message has
    // to start with the path.
    EXPECT_EQ(r.error().message.rfind(garbage + ": NRBF", 0), 0u) << r.error().message;

    // This file is a well-formed save of another type, so it gets past the stream parsing and
    // fails on the class of its root.
    const std::string list = (dir.path() / "TipsLevel.txt").string();
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(list, List<double>{1, 2}).ok());
    auto wrongType = Tool::UniversalLoadDataByBF<PlayerData>(list);
    ASSERT_FALSE(wrongType.ok());
    EXPECT_NE(wrongType.error().message.find("expected PlayerData"), std::string::npos);

    // The parent directory "gone" does not exist. Saving does not create it and reports the
    // failure through the result.
    EXPECT_FALSE(
        Tool::UniversalSaveDataByBF((dir.path() / "gone" / "x.txt").string(), PlayerData{}).ok());
}

}  // namespace
