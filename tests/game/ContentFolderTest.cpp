// The test content folder the game fixture builds: its own folders, one
// link per shipped file, and writes that never reach the shipped files
// (CTest checks those are unchanged after the suites, shipped_content.*).

#include <gtest/gtest-spi.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameFixture.h"

namespace gametest {
namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using ContentFolder = GameTest;

TEST_F(ContentFolder, IsRealFoldersWithALinkPerShippedFile) {
    int links = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content())) {
        if (fs::is_symlink(entry.symlink_status())) {
            EXPECT_FALSE(fs::is_directory(entry.path()))
                << entry.path() << " is a linked folder: a write below it reaches content/";
            ++links;
        }
    }
    EXPECT_GT(links, 100) << "the shipped files are linked, not copied";
    for (const char* file : {"Atlas/Guide.json", "Prefabs/UI/UIGuide.json", "Settings"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::exists(content() / file));
    }
}

TEST_F(ContentFolder, AWriteOverALinkedFileLeavesTheShippedFileAlone) {
    const fs::path file = content() / "Prefabs/UI/UIGuide.json";
    ASSERT_TRUE(fs::is_symlink(file));
    const std::string before = Read(shipped() / "Prefabs/UI/UIGuide.json");
    Write(file, R"({"name": "UIGuide"})");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(Read(file), R"({"name": "UIGuide"})");
    EXPECT_EQ(Read(shipped() / "Prefabs/UI/UIGuide.json"), before);
}

// A folder linked by hand (as the fixture once did): a write below it is
// refused with a test failure, and nothing is written there.
TEST_F(ContentFolder, AWriteThroughALinkedFolderIsRefused) {
    testsupport::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.path(), content() / "Linked");
    EXPECT_NONFATAL_FAILURE(Write(content() / "Linked/new.json", "{}"), "refused to write");
    EXPECT_NONFATAL_FAILURE(Write(content() / "Linked/Deeper/new.json", "{}"), "refused to write");
    EXPECT_NONFATAL_FAILURE(Write(dir.path() / "../outside.json", "{}"), "refused to write");
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_FALSE(fs::exists(dir.path() / "../outside.json"));
}

}  // namespace
}  // namespace gametest
