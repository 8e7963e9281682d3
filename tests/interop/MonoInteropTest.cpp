// Save files against .NET's BinaryFormatter, the format's reference
// implementation: the C# peer writes the six files of a fresh and of a sample
// player; our reader must read them to the same values and state, our writer
// must produce the same bytes, and the peer must read our files back to the
// same values.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "SampleSaves.h"
#include "TempDir.h"
#include "engine/platform/AtomicFile.h"
#include "game/core/SaveFormat.h"

namespace {

using glintora::SaveFormat;

// Compares this program's save files with those of a C# peer run under Mono, in both directions.
// Peer starts that program through Execute; WritePeerFiles has it fill peerDir, and Expected
// builds the same player in C++. From there the tests decode the peer's files, compare the encoded
// bytes, or let the peer dump both directories. Each test runs for the "fresh" and the "sample"
// player, and is skipped where Mono is not installed.
struct ProcessResult {
    int status = -1;
    std::string out;
};

// Reads until the pipe ends and only then closes it, so a peer with much to print is not stuck on
// a full pipe. The status stays -1 when the command could not be started or did not exit by
// itself, for instance when a signal ended it.
ProcessResult Execute(const std::string& command) {
    ProcessResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// A file that cannot be read fails the test but does not stop it: the caller gets an empty string,
// and the comparisons that follow fail too.
std::string Read(const std::filesystem::path& path) {
    auto bytes = engine::AtomicFile::read(path.string());
    if (!bytes || !bytes.value())
        ADD_FAILURE() << "cannot read " << path;
    return bytes && bytes.value() ? *bytes.value() : std::string();
}

// The keys are the file names without ".txt"; the tests build their paths from them, so they must
// match the names that the peer uses.
std::map<std::string, std::string> Encode(const interop::Saves& s) {
    return {
        {"PlayerData", SaveFormat<glintora::PlayerData>::Encode(s.player)},
        {"LevelConfig", SaveFormat<glintora::Dictionary<double, double>>::Encode(s.levelConfig)},
        {"TipsLevel", SaveFormat<glintora::List<double>>::Encode(s.tipsLevel)},
        {"LevelStarConfig", SaveFormat<glintora::Dictionary<double, int>>::Encode(s.levelStars)},
        {"SpecialLevelStarsConfig",
         SaveFormat<glintora::Dictionary<double, int>>::Encode(s.specialStars)},
        {"StrengthenLevelStarsConfig",
         SaveFormat<glintora::Dictionary<double, int>>::Encode(s.strengthenStars)},
    };
}

// `file` only labels the message. A decoding error is recorded and a default value returned, so
// the remaining files are still checked.
template <class T>
T Decode(const std::string& bytes, const std::string& file) {
    auto r = SaveFormat<T>::Decode(bytes);
    EXPECT_TRUE(r.ok()) << file << ": " << (r.ok() ? "" : r.error().message);
    return r.ok() ? std::move(r).value() : T{};
}

// Counts the equal leading bytes: "abcd" against "abX" gives sizes 4 and 3 and offset 2. When one
// string begins with the whole of the other, the offset is the shorter size.
std::string FirstDifference(const std::string& ours, const std::string& theirs) {
    std::size_t i = 0;
    while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i])
        ++i;
    return "sizes " + std::to_string(ours.size()) + " (ours) and " + std::to_string(theirs.size()) +
           " (BinaryFormatter), first difference at offset " + std::to_string(i);
}

class MonoInterop : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no peer is started with an
        // empty command.
        if (std::string(GLINTORA_MONO).empty()) {
            GTEST_SKIP() << "Mono (mono-mcs, mono-runtime) is not installed: BinaryFormatter "
                            "interop not tested";
        }
    }
    // Error output is joined to the normal output, so that the assertions on the status can show
    // what the peer complained about.
    ProcessResult Peer(const std::string& args) {
        return Execute(std::string(GLINTORA_MONO) + " " + GLINTORA_SAVE_PEER + " " + args +
                       " 2>&1");
    }
    // The peer's files for this case.
    void WritePeerFiles() {
        const ProcessResult r = Peer("write " + GetParam() + " " + peerDir.str());
        // A failed ASSERT leaves only this function, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(r.status, 0) << r.out;
    }
    interop::Saves Expected() const {
        return GetParam() == "sample" ? interop::SampleSaves() : interop::Saves{};
    }

    testsupport::TempDir peerDir;
    testsupport::TempDir ourDir;
};

TEST_P(MonoInterop, WeReadBinaryFormatterFilesWithTheirState) {
    ASSERT_NO_FATAL_FAILURE(WritePeerFiles());
    const auto file = [&](const char* name) {
        return Read(peerDir.path() / (std::string(name) + ".txt"));
    };
    const interop::Saves expected = Expected();
    interop::Saves read;
    read.player = Decode<glintora::PlayerData>(file("PlayerData"), "PlayerData");
    read.levelConfig =
        Decode<glintora::Dictionary<double, double>>(file("LevelConfig"), "LevelConfig");
    read.tipsLevel = Decode<glintora::List<double>>(file("TipsLevel"), "TipsLevel");
    read.levelStars =
        Decode<glintora::Dictionary<double, int>>(file("LevelStarConfig"), "LevelStarConfig");
    read.specialStars =
        Decode<glintora::Dictionary<double, int>>(file("SpecialLevelStarsConfig"), "Special");
    read.strengthenStars =
        Decode<glintora::Dictionary<double, int>>(file("StrengthenLevelStarsConfig"), "Strengthen");
    EXPECT_TRUE(read.player == expected.player);
    EXPECT_TRUE(read.levelConfig == expected.levelConfig);
    EXPECT_TRUE(read.tipsLevel == expected.tipsLevel);
    EXPECT_TRUE(read.levelStars == expected.levelStars);
    EXPECT_TRUE(read.specialStars == expected.specialStars);
    EXPECT_TRUE(read.strengthenStars == expected.strengthenStars);
    // Capacity, stale slots, version, HashSize and order survive: saving what
    // was read gives back the peer's bytes.
    for (const auto& [name, bytes] : Encode(read)) {
        const std::string theirs = file(name.c_str());
        EXPECT_TRUE(bytes == theirs) << name << ": " << FirstDifference(bytes, theirs);
    }
}

TEST_P(MonoInterop, OurBytesEqualBinaryFormatterBytes) {
    ASSERT_NO_FATAL_FAILURE(WritePeerFiles());
    // Here the objects were built in C++ and not read from a file, so their capacities, versions
    // and order must come out by themselves as .NET would have them.
    for (const auto& [name, bytes] : Encode(Expected())) {
        const std::string theirs = Read(peerDir.path() / (name + ".txt"));
        EXPECT_TRUE(bytes == theirs) << name << ": " << FirstDifference(bytes, theirs);
    }
}

TEST_P(MonoInterop, BinaryFormatterReadsOurFilesBackEqual) {
    ASSERT_NO_FATAL_FAILURE(WritePeerFiles());
    for (const auto& [name, bytes] : Encode(Expected())) {
        ASSERT_TRUE(
            engine::AtomicFile::write((ourDir.path() / (name + ".txt")).string(), bytes).ok());
    }
    // The peer dumps its own files too, so the two texts come from the same printer and can differ
    // only through the files.
    const ProcessResult theirs = Peer("dump " + peerDir.str());
    const ProcessResult ours = Peer("dump " + ourDir.str());
    ASSERT_EQ(theirs.status, 0) << theirs.out;
    ASSERT_EQ(ours.status, 0) << ours.out;
    EXPECT_EQ(ours.out, theirs.out);
    // Two dumps that both lack their content would also be equal; this heading shows that
    // something was printed.
    EXPECT_NE(ours.out.find("== StrengthenLevelStarsConfig"), std::string::npos);
}

// The value is used three times: as the peer's argument, as the choice in Expected, and as the end
// of the test's name. Expected takes any value but "sample" for the fresh player, so a new one
// needs a branch there.
INSTANTIATE_TEST_SUITE_P(Saves, MonoInterop, ::testing::Values("fresh", "sample"),
                         [](const auto& info) { return info.param; });

}  // namespace
