// glintora-saves, run as a process: dump and write round trips, and the
// errors it must report (naming the file) without touching any file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "SampleSaves.h"
#include "TempDir.h"
#include "engine/platform/AtomicFile.h"
#include "game/core/Tool.h"

#ifdef GLINTORA_SAVES_TOOL

namespace {

using glintora::Dictionary;
using glintora::List;
using glintora::PlayerData;
using glintora::Tool;

// Starts the glintora-saves program as a process of its own and checks its exit status, its output
// and the files it leaves. `dump` prints the six saves of a directory as one JSON document, and
// `write` reads such a document from standard input. SaveAll makes the input files, WriteDocument
// hands a document to `write`, and LoadOrFail reads the results back with the game's own loader.
// All of it is compiled only where GLINTORA_SAVES_TOOL gives the program to run.
struct Outcome {
    int status = -1;
    std::string out;  // standard output and error
};

// The command goes through the shell, which is what makes the "<" in WriteDocument work. Error
// output is joined in because the tests look for error messages in `out`. A status of -1 means
// that the program did not start or did not exit by itself, and so equals none of the codes
// expected here.
Outcome Execute(const std::string& command) {
    Outcome r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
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

// The underscore keeps the name apart from glintora::Tool, which is also in use here.
Outcome Tool_(const std::string& args) {
    return Execute(std::string(GLINTORA_SAVES_TOOL) + " " + args);
}

Outcome WriteDocument(const testsupport::TempDir& scratch, const std::string& dir,
                      const std::string& json) {
    // The document lies in `scratch` and not in the target directory, so that the tests can ask
    // whether the target is still empty.
    const std::filesystem::path doc = scratch.path() / "doc.json";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // tool opens the file.
    std::ofstream(doc) << json;
    return Tool_("write " + dir + " < " + doc.string());
}

// The assertions return only from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
// stop as well.
void SaveAll(const std::string& dir, const interop::Saves& s) {
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(dir + "/PlayerData.txt", s.player).ok());
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(dir + "/LevelConfig.txt", s.levelConfig).ok());
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(dir + "/TipsLevel.txt", s.tipsLevel).ok());
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(dir + "/LevelStarConfig.txt", s.levelStars).ok());
    ASSERT_TRUE(
        Tool::UniversalSaveDataByBF(dir + "/SpecialLevelStarsConfig.txt", s.specialStars).ok());
    ASSERT_TRUE(
        Tool::UniversalSaveDataByBF(dir + "/StrengthenLevelStarsConfig.txt", s.strengthenStars)
            .ok());
}

// Needs both a load without error and a value in it. Otherwise the test fails and goes on with a
// default T, so nothing empty is dereferenced.
template <class T>
T LoadOrFail(const std::string& path) {
    auto r = Tool::UniversalLoadDataByBF<T>(path);
    EXPECT_TRUE(r.ok() && r.value().has_value()) << path;
    return r.ok() && r.value() ? *r.value() : T{};
}

TEST(SavesTool, DumpAndWriteRoundTripEveryValue) {
    testsupport::TempDir a, b, scratch;
    ASSERT_NO_FATAL_FAILURE(SaveAll(a.str(), interop::SampleSaves()));
    const Outcome dump = Tool_("dump " + a.str());
    ASSERT_EQ(dump.status, 0) << dump.out;
    // Values that a careless printer would spoil. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold; 0.3 is a float, which would read 0.30000001192092896 if widened first; 5e-324
    // is the smallest positive double. Negative zero must keep its sign, and NaN is a string
    // because JSON has no number for it.
    for (const char* text :
         {"\"week_end\": 9007199254740993", "\"musicVolum\": 0.3,", "\"PassHighestLevel\": -0.0",
          "\"ShowAdsTotalTimes\": 2.5108274577662748e+130", "\"22\": \"NaN\"", "\"21\": -0.0",
          "\"EnterHightestFindItemsLevel\": 5e-324", "\"StrengthenLevelStarsConfig\": {}",
          "\"UnlockHightestStrengthenLevels\": [2009.0]"}) {
        EXPECT_NE(dump.out.find(text), std::string::npos) << text << "\n" << dump.out;
    }
    // The dump goes back in unchanged, which also requires that it printed nothing but the
    // document, since error output would be mixed into it.
    const Outcome write = WriteDocument(scratch, b.str(), dump.out);
    ASSERT_EQ(write.status, 0) << write.out;
    const interop::Saves expected = interop::SampleSaves();
    using LevelMap = Dictionary<double, double>;
    using StarMap = Dictionary<double, int>;
    EXPECT_TRUE(LoadOrFail<PlayerData>(b.str() + "/PlayerData.txt") == expected.player);
    EXPECT_TRUE(LoadOrFail<LevelMap>(b.str() + "/LevelConfig.txt") == expected.levelConfig);
    EXPECT_TRUE(LoadOrFail<List<double>>(b.str() + "/TipsLevel.txt") == expected.tipsLevel);
    EXPECT_TRUE(LoadOrFail<StarMap>(b.str() + "/LevelStarConfig.txt") == expected.levelStars);
    // Equal text also covers the two star files that are not loaded above.
    const Outcome again = Tool_("dump " + b.str());
    EXPECT_EQ(again.out, dump.out);
}

TEST(SavesTool, NumbersAFieldCannotHoldAndRepeatedKeysAreRefusedWithTheirPlace) {
    testsupport::TempDir a, b, scratch;
    ASSERT_NO_FATAL_FAILURE(SaveAll(a.str(), interop::SampleSaves()));
    const Outcome dump = Tool_("dump " + a.str());
    ASSERT_EQ(dump.status, 0) << dump.out;
    struct Case {
        std::string from, to, error;
    };
    // Each case spoils one spot of a valid dump. 1e400 is beyond a double (about 1.8e308); 1e39
    // fits a double but not a float (about 3.4e38); 1e-50 would turn into 0 as a float. The last
    // two repeat a key, once among the player's fields and once in a map.
    const Case cases[] = {
        {"\"week_end\": 9007199254740993", "\"week_end\": 1e400",
         "the number 1e400 at /PlayerData/week_end"},
        {"\"musicVolum\": 0.3,", "\"musicVolum\": 1e39,",
         "field \"musicVolum\" is beyond the range of a float"},
        {"\"musicVolum\": 0.3,", "\"musicVolum\": 1e-50,",
         "field \"musicVolum\" is too small for a float"},
        {"\"musicVolum\": 0.3,", "\"musicVolum\": 0.3, \"musicVolum\": 0.5,",
         "the key \"musicVolum\" appears twice in /PlayerData"},
        {"\"21\": -0.0", "\"21\": -0.0, \"21\": 1.0", "appears twice in /LevelConfig"},
    };
    for (const Case& c : cases) {
        std::string doc = dump.out;
        const auto at = doc.find(c.from);
        // Stops here if the dump no longer holds the text, because replace would throw at npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        doc.replace(at, c.from.size(), c.to);
        const Outcome r = WriteDocument(scratch, b.str(), doc);
        EXPECT_EQ(r.status, 1) << c.to << "\n" << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.to << "\n" << r.out;
    }
    // The other five files of these documents are valid, so an empty directory shows that one bad
    // value holds back all six.
    EXPECT_TRUE(std::filesystem::is_empty(b.path()));
}

TEST(SavesTool, MissingFilesAreNullAndNullRemovesAFile) {
    testsupport::TempDir a, scratch;
    // Only this one of the six files exists, so the dump must give null for the others and still
    // succeed.
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(a.str() + "/TipsLevel.txt", List<double>{1}).ok());
    const Outcome dump = Tool_("dump " + a.str());
    ASSERT_EQ(dump.status, 0) << dump.out;
    EXPECT_NE(dump.out.find("\"PlayerData\": null"), std::string::npos) << dump.out;
    // Takes away the one file that exists and adds another in the same run. The key "1E+15" must
    // be read as the number 1e15.
    const std::string doc =
        R"({"PlayerData": null, "LevelConfig": null, "TipsLevel": null, "LevelStarConfig": {"1E+15": 3},
            "SpecialLevelStarsConfig": null, "StrengthenLevelStarsConfig": null})";
    ASSERT_EQ(WriteDocument(scratch, a.str(), doc).status, 0);
    EXPECT_FALSE(std::filesystem::exists(a.path() / "TipsLevel.txt"));
    using StarMap = Dictionary<double, int>;
    const StarMap expected{{1e15, 3}};
    EXPECT_TRUE(LoadOrFail<StarMap>(a.str() + "/LevelStarConfig.txt") == expected);
}

TEST(SavesTool, BadDocumentsNameTheFileAndWriteNothing) {
    testsupport::TempDir dir, scratch;
    // Five of the six files, without braces, so that a case can add "LevelStarConfig" in the form
    // it needs or leave it out.
    const std::string all = R"("PlayerData": null, "LevelConfig": null, "TipsLevel": null,
                               "SpecialLevelStarsConfig": null, "StrengthenLevelStarsConfig": null)";
    struct Case {
        std::string json;
        std::string error;
    };
    // "1" and "1.0" are different JSON keys but the same number, so the second one is refused.
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits. Field names are case-sensitive,
    // as "userid" shows, and list positions count from 0, so "x" is at [1].
    const Case cases[] = {
        {"{\"PlayerData\": ", "the document is not valid JSON"},
        {"[1, 2]", "must be a JSON object of the six save files"},
        {"{" + all + ", \"LevelStarConfig\": null, \"Extra\": 1}", "unknown save file \"Extra\""},
        {"{" + all + "}", "/LevelStarConfig.txt: missing from the document"},
        {"{" + all + ", \"LevelStarConfig\": {\"abc\": 1}}",
         "/LevelStarConfig.txt: key \"abc\" is not a number"},
        {"{" + all + ", \"LevelStarConfig\": {\"1\": 1, \"1.0\": 2}}",
         "/LevelStarConfig.txt: key \"1.0\" names a level already given"},
        {"{" + all + ", \"LevelStarConfig\": {\"1\": 2.5}}",
         "the value of key \"1\" must be an integer from -2147483648 to 2147483647, not 2.5"},
        {"{" + all + ", \"LevelStarConfig\": {\"1\": 4294967296}}", "must be an integer"},
        {R"({"PlayerData": {"UserId": 1}, "LevelConfig": null, "TipsLevel": null, "LevelStarConfig": null,
             "SpecialLevelStarsConfig": null, "StrengthenLevelStarsConfig": null})",
         "/PlayerData.txt: field \"adid\" is missing"},
        {R"({"PlayerData": {"userid": 1}, "LevelConfig": null, "TipsLevel": null, "LevelStarConfig": null,
             "SpecialLevelStarsConfig": null, "StrengthenLevelStarsConfig": null})",
         "/PlayerData.txt: unknown field \"userid\""},
        {R"({"PlayerData": null, "LevelConfig": null, "TipsLevel": [1, "x"], "LevelStarConfig": null,
             "SpecialLevelStarsConfig": null, "StrengthenLevelStarsConfig": null})",
         "/TipsLevel.txt: the list[1] must be a number"},
    };
    for (const Case& c : cases) {
        const Outcome r = WriteDocument(scratch, dir.str(), c.json);
        EXPECT_EQ(r.status, 1) << c.json;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.json << "\n" << r.out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SavesTool, UnreadableFileAndUsage) {
    testsupport::TempDir dir;
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end. Two bytes are too few for the stream header, hence the error at offset 0.
    ASSERT_TRUE(
        engine::AtomicFile::write(dir.str() + "/LevelConfig.txt", std::string("\0\1", 2)).ok());
    const Outcome dump = Tool_("dump " + dir.str());
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.out.find(dir.str() +
                            "/LevelConfig.txt: NRBF SerializedStreamHeader at offset 0: truncated"),
              std::string::npos)
        << dump.out;
    // Status 2 marks a wrong command line, as against 1 for files or documents that cannot be
    // used; asking for help is no error and gives 0.
    EXPECT_EQ(Tool_("").status, 2);
    EXPECT_EQ(Tool_("dump").status, 2);
    const Outcome help = Tool_("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: glintora-saves dump DIR"), std::string::npos);
}

}  // namespace

#endif
