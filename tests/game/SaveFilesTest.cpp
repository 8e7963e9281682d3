// Save files that exist but do not read, and the temporaries interrupted
// saves leave: start-up carries on without them and loses nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "GameFixture.h"
#include "game/core/LocalSaves.h"
#include "game/core/SaveFormat.h"

namespace gametest {
namespace {

using glintora::DataManager;
using glintora::DataPath;
using glintora::Dictionary;
using glintora::List;
using glintora::PlayerData;
using glintora::SaveFormat;

// Each test puts damaged, foreign or leftover files in the data folder, starts the game or calls
// the set-aside routine directly, and checks what is on disk afterwards. The files must be in
// place before StartGame, because start-up is what reads, moves and sweeps them. The fixture
// collects the engine's error messages, so a test can check that a moved file's new path was
// logged. The local SetAside finds the moved copies by name, while glintora::LocalSaves::SetAside
// is the game's own routine that makes them.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files beside `path` named NAME.corrupt-<seconds>[-n].
std::vector<fs::path> SetAside(const fs::path& path) {
    std::vector<fs::path> found;
    // For PlayerData.txt the prefix is "PlayerData.txt.corrupt-"; a file counts only if its name
    // starts with it.
    const std::string prefix = path.filename().string() + ".corrupt-";
    for (const auto& e : fs::directory_iterator(path.parent_path())) {
        const std::string file = e.path().filename().string();
        if (file.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = file.substr(prefix.size());
        // The stamp ends at the first dash, or at the end of the name if there is none: both
        // "1700000000" and "1700000000-2" give "1700000000". It must be exactly ten digits; what
        // follows the dash is not checked.
        const std::string seconds = rest.substr(0, rest.find('-'));
        if (seconds.size() == 10 && seconds.find_first_not_of("0123456789") == std::string::npos)
            found.push_back(e.path());
    }
    return found;
}

class SaveFiles : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        errors = engine::Log::addListener([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error)
                errorLines.push_back(e.message);
        });
    }
    void TearDown() override {
        // The listener holds `this`, so it is removed before the base class shuts the game down
        // and before the fixture goes away.
        engine::Log::removeListener(errors);
        GameTest::TearDown();
    }
    engine::Log::ListenerId errors = 0;
    std::vector<std::string> errorLines;
};

// One case a save file: each starts the game three times, damaged,
// truncated and foreign.
class SaveFileKinds : public SaveFiles, public ::testing::WithParamInterface<int> {};

TEST_P(SaveFileKinds, AFileThatDoesNotReadIsMovedAsideAndTheGameStartsWithoutIt) {
    PlayerData record;
    record.UnlockHightestFindItemsLevel = 7;
    const std::string player = SaveFormat<PlayerData>::Encode(record);
    const std::string levels = SaveFormat<Dictionary<double, double>>::Encode({{1, 10}, {2, 11}});
    const std::string stars = SaveFormat<Dictionary<double, int>>::Encode({{1, 3}});
    const std::string tips = SaveFormat<List<double>>::Encode({1, 2});
    // `foreign` is a sound save of a different type, so it has to be refused for its kind and not
    // for broken bytes. The level map, for instance, is given a star map.
    struct File {
        std::string path;
        std::string valid;    // what it should hold
        std::string foreign;  // a readable save of another kind
    };
    const File files[] = {
        {DataPath::PlayerDataFilePath(), player, tips},
        {DataPath::LevelConfigFilePath(), levels, stars},
        {DataPath::LevelStarConfigFilePath(), stars, levels},
        {DataPath::SpecialLevelStarsConfigFilePath(), stars, player},
        {DataPath::StrengthenLevelStarsConfigFilePath(), stars, tips},
        {DataPath::TipsLevelFilePath(), tips, levels},
    };
    {
        const File& file = files[GetParam()];
        // The first literal is split after \x7f because E is a hex digit and would otherwise be
        // read as part of the escape. Truncation keeps the first half of a valid save.
        const std::pair<const char*, std::string> damages[] = {
            {"damaged",
             "\x7f"
             "ELF\x02\x01 not a save at all \xff\xfe"},
            {"truncated", file.valid.substr(0, file.valid.size() / 2)},
            {"foreign", file.foreign},
        };
        for (const auto& [kind, bytes] : damages) {
            SCOPED_TRACE(file.path + " " + kind);
            // Every kind of damage starts from a reset game and an empty folder, so copies set
            // aside in an earlier round cannot be counted in this one.
            ResetGame();
            fs::remove_all(data());
            fs::create_directories(data());
            WriteReturningPlayer(Returning());
            // Written after the returning player's files, so that in the player case the bad bytes
            // replace the good record.
            Write(file.path, bytes);
            // Drops errors from earlier rounds; only those of the next start may satisfy the log
            // check.
            errorLines.clear();
            StartGame();
            ASSERT_NE(manager, nullptr);
            const auto aside = SetAside(file.path);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(Read(aside[0]), bytes) << "the only copy is kept, byte for byte";
            bool logged = false;
            for (const auto& line : errorLines)
                logged = logged || line.find(aside[0].string()) != std::string::npos;
            EXPECT_TRUE(logged) << "an error names where the file went";
            // Treated as absent: what a first start would have.
            const DataManager& data = DataManager::Instance();
            // A lost player record means a new player, who lands in a level instead of on the home
            // screen. The level order and the star maps must be back on disk after start-up; for
            // the tips list only its being empty is checked.
            if (file.path == DataPath::PlayerDataFilePath()) {
                EXPECT_TRUE(Shown("UIFindItemsLevel10")) << "a new player's first level";
            } else if (file.path == DataPath::LevelConfigFilePath()) {
                EXPECT_EQ(data.levelConfigs.Count(),
                          static_cast<int>(glintora::FindItemsConfig::list().Count()));
                EXPECT_TRUE(fs::exists(file.path)) << "rebuilt and written";
            } else if (file.path == DataPath::TipsLevelFilePath()) {
                EXPECT_EQ(data.useTipLevel.Count(), 0);
            } else {
                EXPECT_TRUE(fs::exists(file.path)) << "the star map is rebuilt and written";
            }
            // Ends this round's game and removes the SDK inside the loop, since TearDown runs only
            // once, after all three kinds.
            harness.reset();
            devsdk::DevSdk::uninstall();
        }
    }
}

// The end of Range is excluded, so this gives 0 to 5, one for each row of `files`. A new row needs
// a higher end.
INSTANTIATE_TEST_SUITE_P(EverySaveFile, SaveFileKinds, ::testing::Range(0, 6));

TEST_F(SaveFiles, TwoBadStartsInOneSecondKeepBothCopies) {
    fs::create_directories(data());
    Write(DataPath::TipsLevelFilePath(), "first");
    // The stamp in the name counts whole seconds, so two calls in quick succession usually share
    // it and need the extra -n to differ. Reading both copies back shows that the second did not
    // overwrite the first.
    const auto a = glintora::LocalSaves::SetAside(DataPath::TipsLevelFilePath(), "test");
    Write(DataPath::TipsLevelFilePath(), "second");
    const auto b = glintora::LocalSaves::SetAside(DataPath::TipsLevelFilePath(), "test");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(Read(a), "first");
    EXPECT_EQ(Read(b), "second");
}

TEST_F(SaveFiles, StaleTemporariesOfInterruptedSavesAreRemovedAtStartUp) {
    fs::create_directories(data());
    WriteReturningPlayer(Returning());
    // Process ids above the kernel's limit (2^22) never run.
    const fs::path stale[] = {data() / ".PlayerData.txt.tmp.9999999.0",
                              data() / ".LevelStarConfig.txt.tmp.8888888.41"};
    // Each name departs from the stale pattern in one respect, so each checks one condition of the
    // sweep: the process is dead, the id is a number, the file belongs to a known save, and the
    // name starts with a dot.
    const fs::path kept[] = {
        data() / (".TipsLevel.txt.tmp." + std::to_string(::getpid()) + ".3"),  // a live writer
        data() / ".PlayerData.txt.tmp.notapid.0",                              // not ours
        data() / ".other.txt.tmp.9999999.0",                                   // not a save
        data() / "PlayerData.txt.tmp.9999999.0",                               // not hidden
    };
    for (const auto& f : stale)
        Write(f, "half a save");
    for (const auto& f : kept)
        Write(f, "keep");
    StartGame();
    for (const auto& f : stale)
        EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept)
        EXPECT_TRUE(fs::exists(f)) << f;
    // The home screen, not a new player's first level, shows that the player record was still
    // read.
    EXPECT_TRUE(Shown("UIHome")) << "the saves themselves read as before";
}

}  // namespace
}  // namespace gametest
