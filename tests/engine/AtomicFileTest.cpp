// Whole-file replacement that survives a crash midway, against real files.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/platform/AtomicFile.h"

namespace {

using engine::AtomicFile;

// Counts the direct children of `dir` without descending, so a subdirectory counts as one entry
// whatever it holds. The value-initialized second argument is the end iterator.
std::size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "save.txt").string();
    // The first content is much longer than "second", so a write that reused the old file without
    // cutting it would leave a tail of 'a' for the read to find.
    ASSERT_TRUE(AtomicFile::write(path, std::string(5000, 'a')).ok());
    ASSERT_TRUE(AtomicFile::write(path, "second").ok());
    auto read = AtomicFile::read(path);
    // There are two layers to check before the dereference: the read may fail, or succeed with no
    // value, which is how an absent file is reported.
    ASSERT_TRUE(read.ok() && read.value());
    EXPECT_EQ(*read.value(), "second");
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFile, MissingFileReadsAsNoneAndCreatesNothing) {
    testsupport::TempDir dir;
    auto read = AtomicFile::read((dir.path() / "absent.txt").string());
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read.value().has_value());
    EXPECT_EQ(EntriesIn(dir.path()), 0u);
}

TEST(AtomicFile, FailuresReachTheCallerAndKeepTheOldContent) {
    testsupport::TempDir dir;
    // The target is a non-empty directory: the rename must fail.
    const std::filesystem::path blocked = dir.path() / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    engine::Status s = AtomicFile::write(blocked.string(), "x");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().message.find(blocked.string()), std::string::npos) << s.error().message;
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    // The one entry left is `blocked` itself; `inside` lies a level deeper and is not counted.
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "the temporary file must be removed";

    // A missing parent directory is an error too; write does not create it.
    EXPECT_FALSE(AtomicFile::write((dir.path() / "no-such-dir" / "f.txt").string(), "x").ok());
    auto read = AtomicFile::read(blocked.string());
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find("not a regular file"), std::string::npos)
        << read.error().message;
}

TEST(AtomicFile, AProcessKilledMidWriteLeavesTheOldOrTheNewContent) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "PlayerData.txt").string();
    const std::string oldContent(64 * 1024, 'o');
    // 16 MiB keeps the child busy long enough for a kill to land inside a write. The two contents
    // differ in both letter and length, so a cut or mixed file equals neither.
    const std::string newContent(16 * 1024 * 1024, 'n');
    for (int delayMs : {1, 5, 20}) {
        // Puts the old content back, since an earlier round may have ended with the new one.
        ASSERT_TRUE(AtomicFile::write(path, oldContent).ok());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in this loop until it is killed, so it never gets to the checks below or
        // to the test runner's own code.
        if (child == 0) {
            for (;;)
                (void)AtomicFile::write(path, newContent);
        }
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(child, SIGKILL);
        // Waiting reaps the child and makes sure that no writer is left when the file is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        auto read = AtomicFile::read(path);
        ASSERT_TRUE(read.ok() && read.value());
        const std::string& got = *read.value();
        EXPECT_TRUE(got == oldContent || got == newContent)
            << "a file of " << got.size() << " bytes after " << delayMs << " ms";
    }
}

}  // namespace
