// The level checker on a small hand-made screen that passes, on copies of it
// that each break one rule, and on the shipped sample pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/resources/Resources.h"
#include "game/finditems/FindItemsComponents.h"
#include "tools/levelcheck/LevelChecker.h"

namespace {

using nlohmann::json;

// An object the player must find: a transparent Button of the given size, with the visible icon as
// its child. The size is written twice, on the button and on imgIcon, while the position stands
// only on the button, so moving an object takes one edit and resizing it takes two.
json item(const std::string& icon, float x, float y, float size) {
    return {{"name", "item_" + icon},
            {"rect", {{"size", {size, size}}, {"position", {x, y}}}},
            {"components",
             {{{"type", "Image"}, {"color", {1, 1, 1, 0}}},
              {{"type", "Button"}},
              {{"type", "ItemInFind"}}}},
            {"children",
             {{{"name", "imgIcon"},
               {"rect", {{"size", {size, size}}}},
               {"components", {{{"type", "Image"}, {"sprite", "Icons/FluentEmojiFlat:" + icon}}}},
               {"children", {{{"name", "imgCircle"}, {"components", {{{"type", "Image"}}}}}}}}}}};
}

// The drawn picture of an object or a piece of clutter, which takes no taps because raycastTarget
// is false. For a findable object it repeats the item's icon, place and size. The icon inside the
// item does not stand in for it: the "art not drawn" case below removes only this node and is
// reported.
json art(const std::string& icon, float x, float y, float size) {
    return {{"name", "art_" + icon},
            {"rect", {{"size", {size, size}}, {"position", {x, y}}}},
            {"components",
             {{{"type", "Image"},
               {"raycastTarget", false},
               {"sprite", "Icons/FluentEmojiFlat:" + icon}}}}};
}

// A strip cell of 170 px with a 120 px icon, well above the 80 px minimum that one case below goes
// under. The icon has to stay the first child, since that case reaches it by index.
json entry(const std::string& icon, float x) {
    return {{"name", "find_" + icon},
            {"rect", {{"size", {170, 170}}, {"position", {x, 0}}}},
            {"components", {{{"type", "ItemNeedFound"}}}},
            {"children",
             {{{"name", "imgIcon"},
               {"rect", {{"size", {120, 120}}}},
               {"components", {{{"type", "Image"}, {"sprite", "Icons/FluentEmojiFlat:" + icon}}}}},
              {{"name", "imgFound"}, {"components", {{{"type", "Image"}}}}}}}};
}

// Two objects, an apple and a teapot, on a light wall with a crate of
// clutter beside them.
json screen() {
    // Child order matters twice. Later siblings lie over earlier ones, and the tests edit by
    // index: 0 is the wall, 1 the apple's art, 2 the teapot's, 3 the carrot, and the object grid
    // comes last.
    json bg = {
        {"name", "BG"},
        {"rect", {{"size", {1080, 1380}}}},
        {"children",
         {{{"name", "wall"},
           {"rect", {{"stretch", true}}},
           {"components", {{{"type", "Image"}, {"raycastTarget", false}, {"color", "#E8E0D0"}}}}},
          art("red-apple", -200, 100, 90),
          art("teapot", 250, -150, 110),
          art("carrot", 0, 300, 80),
          {{"name", "trsItemInFindGrid"},
           {"rect", {{"stretch", true}}},
           {"children", {item("red-apple", -200, 100, 90), item("teapot", 250, -150, 110)}}}}}};
    // Strip entries stand in the same order as the objects in the grid, because entry 1 is
    // compared with object 1.
    json stripGrid = {{"name", "trsFindItemsGrid"},
                      {"rect", {{"size", {1080, 250}}}},
                      {"children", {entry("red-apple", -100), entry("teapot", 100)}}};
    // The picture and the strip do not overlap: around their centres the mask covers y -630 to 750
    // and the strip -945 to -695.
    return {{"name", "UIFindItemsLevelCheck"},
            {"rect", {{"stretch", true}}},
            {"children",
             {{{"name", "Content"},
               {"rect", {{"stretch", true}}},
               {"children",
                {{{"name", "mask"},
                  {"rect", {{"size", {1080, 1380}}, {"position", {0, 60}}}},
                  {"components", {{{"type", "Image"}}, {{"type", "RectMask2D"}}}},
                  {"children", {bg}}},
                 {{"name", "SrollRectFindItems"},
                  {"rect", {{"size", {1080, 250}}, {"position", {0, -820}}}},
                  {"children",
                   {{{"name", "Viewport"},
                     {"rect", {{"stretch", true}}},
                     {"children", {stripGrid}}}}}}}}}}}};
}

// Walks Content, mask, BG by index and returns a reference, so edits change the caller's screen. A
// new node placed before one of these in screen() silently redirects the path, as operator[] on a
// mutable json array does not throw for a wrong index.
json& bgChildren(json& s) {
    return s["children"][0]["children"][0]["children"][0]["children"];
}
// Relies on the object grid being the last child of BG, which is why the cases that add something
// on top insert it at end() - 1.
json& items(json& s) {
    return bgChildren(s).back()["children"];
}
// Content's second child is the strip, then come Viewport and the grid. Like the two helpers
// above, it must be changed along with screen().
json& entries(json& s) {
    return s["children"][0]["children"][1]["children"][0]["children"][0]["children"];
}

// Gives each test a content root of its own that holds just the icon set, writes hand-made screens
// into it and runs the checker on them.
class Checker : public ::testing::Test {
protected:
    void SetUp() override {
        glintora::RegisterFindItemsComponents();
        // Without the variable the sources are looked for in the working directory. If the icon
        // set is not found there, copy_file throws and the test fails here, before its body runs.
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        shipped = std::filesystem::path(src ? src : ".") / "content";
        std::filesystem::create_directories(dir.path() / "content/Icons");
        std::filesystem::copy_file(shipped / "Icons/FluentEmojiFlat.json",
                                   dir.path() / "content/Icons/FluentEmojiFlat.json");
        engine::Resources::setRoot(dir.path() / "content");
    }
    // The root belongs to the whole process, so it must not keep pointing at this test's directory
    // when the next test starts.
    void TearDown() override { engine::Resources::setRoot({}); }
    // Writes the screen as a prefab file and checks that file. A screen that cannot be checked at
    // all fails the test here and yields an empty report, so callers need no second error path.
    levelcheck::LevelReport check(const json& s, int expected = 2,
                                  const levelcheck::Lookalikes& lookalikes = {}) {
        // Each call writes to the same path, and one test calls this three times. Without the
        // clearing, a later call could be given the earlier screen from the cache.
        engine::Resources::clearCache();
        auto p = dir.path() / "content/Prefabs/Check/UIFindItemsLevelCheck.json";
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the checker opens it.
        std::ofstream(p) << s.dump(1);
        auto r = levelcheck::LevelChecker::checkPrefab("Prefabs/Check/UIFindItemsLevelCheck",
                                                       expected, lookalikes);
        // Two kinds of ok: this one says the prefab could be checked, the report's own ok() says
        // that it broke no rule.
        EXPECT_TRUE(r.ok()) << r.error().message;
        return r.ok() ? r.value() : levelcheck::LevelReport{};
    }
    testsupport::TempDir dir;
    std::filesystem::path shipped;
};

std::string joined(const levelcheck::LevelReport& r) {
    std::string out;
    for (const auto& b : r.breaches)
        out += b + "\n";
    return out;
}

TEST_F(Checker, AFairScreenPasses) {
    const levelcheck::LevelReport r = check(screen());
    EXPECT_TRUE(r.ok()) << joined(r);
    EXPECT_EQ(r.findables, 2);
    // The wall is not counted, nor is the art belonging to the two objects.
    EXPECT_EQ(r.clutter, 1) << "the carrot";
}

TEST_F(Checker, EachBrokenRuleIsReportedByName) {
    struct Case {
        const char* rule;
        std::function<void(json&)> breakIt;
        const char* expect;  // part of the breach text
        // The cases that leave this out ask for the two objects that screen() holds.
        int expected = 2;
    };
    // Each case edits a fresh screen and names a piece of the breach text that must turn up. Where
    // an edit would also upset the pairing or the art, those are changed along with it, to keep
    // the case close to its one rule.
    const Case cases[] = {
        {"strip shows other art", [](json& s) { entries(s)[1] = entry("carrot", 100); },
         "object 1 (item_teapot): strip entry 1 shows other art"},
        {"strip entry missing", [](json& s) { entries(s).erase(1); },
         "pairing: 2 objects but 1 strip entries"},
        {"count differs from the level's", [](json&) {}, "count: 2 objects, the level asks for 3",
         3},
        {"special screen below its bounds", [](json&) {},
         "count: 2 objects, a special screen holds 8 to 12", levelcheck::LevelChecker::kOwnCount},
        {"a true copy in the picture",
         [](json& s) {
             bgChildren(s).insert(bgChildren(s).begin() + 1, art("teapot", -400, -500, 80));
         },
         "item_teapot): its art is drawn 2 times"},
        {"art not drawn", [](json& s) { bgChildren(s).erase(bgChildren(s).begin() + 1); },
         "item_red-apple): its art is not drawn in the picture"},
        {"two objects with one art",
         [](json& s) {
             // The strip entry follows the object, so the pair still matches and the fault left is
             // that both objects are red apples.
             items(s)[1] = item("red-apple", 250, -150, 110);
             entries(s)[1] = entry("red-apple", 100);
         },
         "object 1 (item_red-apple): same art as object 0"},
        {"too small",
         [](json& s) {
             items(s)[0] = item("red-apple", -200, 100, 30);
             bgChildren(s)[1] = art("red-apple", -200, 100, 30);
         },
         "30 design px across at scale 1, below 40"},
        {"outside the picture",
         [](json& s) {
             // Half of the 90 px object reaches left to -520 - 45 = -565, past the picture's edge
             // at -540.
             items(s)[0]["rect"]["position"] = {-520, 100};
         },
         "item_red-apple): reaches outside the picture"},
        {"covered by a later panel",
         [](json& s) {
             // The crate spans y -250 to -130 and the teapot -205 to -95, so just the top 35 of
             // its 110 px stay visible. It goes in before the grid, over the art but under the
             // buttons.
             bgChildren(s).insert(
                 bgChildren(s).end() - 1,
                 json{{"name", "crate"},
                      {"rect", {{"size", {120, 120}}, {"position", {250, -190}}}},
                      {"components", {{{"type", "Image"}, {"color", "#805020"}}}}});
         },
         "item_teapot): only"},
        {"tap area taken by a later object",
         [](json& s) {
             // The teapot's button now spans x -245 to -135 and y 55 to 165, which takes in the
             // whole of the apple's. Its art moves too, so that it still lies under its own
             // button.
             items(s)[1]["rect"]["position"] = {-190, 110};
             bgChildren(s)[2]["rect"]["position"] = {-190, 110};
         },
         "item_red-apple): only"},
        {"no contrast with the wall",
         [](json& s) { bgChildren(s)[0]["components"][0]["color"] = "#E53A35"; },
         "item_red-apple): colour too close to what lies under it"},
        {"strip icon unreadable",
         [](json& s) {
             entries(s)[0]["children"][0]["rect"]["size"] = {50, 50};
         },
         "strip icon 50 px across, below 80"},
        {"picture larger than its viewport",
         [](json& s) {
             s["children"][0]["children"][0]["children"][0]["rect"]["size"] = {1600, 1380};
         },
         "does not fit its viewport"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        json s = screen();
        c.breakIt(s);
        const levelcheck::LevelReport r = check(s, c.expected);
        EXPECT_FALSE(r.ok());
        // Searches the text of the whole report, so a case may cause further breaches without
        // failing.
        EXPECT_NE(joined(r).find(c.expect), std::string::npos) << joined(r);
    }
}

TEST_F(Checker, NearCopiesOfAFindableObjectAreReported) {
    // The carrot is already part of screen(), so the second group is broken by the usual clutter,
    // and only the tomato has to be added.
    const levelcheck::Lookalikes groups{{"red-apple", "tomato"}, {"teapot", "carrot"}};
    json withTomato = screen();
    bgChildren(withTomato).insert(bgChildren(withTomato).end() - 1, art("tomato", 300, 400, 80));
    levelcheck::LevelReport r = check(withTomato, 2, groups);
    EXPECT_NE(joined(r).find("item_red-apple): a look-alike (tomato) is in the picture"),
              std::string::npos)
        << joined(r);
    EXPECT_NE(joined(r).find("item_teapot): a look-alike (carrot) is in the picture"),
              std::string::npos)
        << joined(r);
    EXPECT_TRUE(check(screen(), 2, {{"red-apple", "tomato"}}).ok()) << "no tomato, no breach";

    json twoApples = screen();
    // Here the look-alike is itself an object to find, with its own entry and art, so the breach
    // names the two objects instead of a picture in the background.
    items(twoApples)[1] = item("tomato", 250, -150, 110);
    entries(twoApples)[1] = entry("tomato", 100);
    bgChildren(twoApples)[2] = art("tomato", 250, -150, 110);
    r = check(twoApples, 2, {{"red-apple", "tomato"}});
    EXPECT_NE(joined(r).find("object 1 (item_tomato): looks like object 0"), std::string::npos)
        << joined(r);
}

TEST_F(Checker, ExpectedCountComesFromTheLevelTable) {
    EXPECT_EQ(levelcheck::LevelChecker::expectedCount("UIFindItemsLevel10"), 4)
        << "level 1's picture";
    EXPECT_EQ(levelcheck::LevelChecker::expectedCount("UIFindItemsLevel18"), 10);
    EXPECT_EQ(levelcheck::LevelChecker::expectedCount("UIFindItemsLevel263"), 10) << "no row";
    // The same value makes the checker use the 8 to 12 range in the special screen case above.
    EXPECT_EQ(levelcheck::LevelChecker::expectedCount("UISpecialLevel1"),
              levelcheck::LevelChecker::kOwnCount);
}

TEST_F(Checker, IconColoursAreWhatTheContrastCheckSees) {
    auto colours = levelcheck::LevelChecker::iconColours("Icons/FluentEmojiFlat");
    ASSERT_TRUE(colours.ok()) << colours.error().message;
    const auto apple = colours.value().at("red-apple");
    EXPECT_GT(apple[0], apple[1] + 60) << "an apple is red";
    const auto leaf = colours.value().at("four-leaf-clover");
    EXPECT_GT(leaf[1], leaf[0] + 40) << "a clover is green";
    // An icon set that does not exist is an error, not an empty list of colours.
    EXPECT_FALSE(levelcheck::LevelChecker::iconColours("Icons/NoSuchSet").ok());
}

TEST_F(Checker, EveryShippedPicturePasses) {
    auto lookalikes = levelcheck::LevelChecker::loadLookalikes(
        (shipped.parent_path() / "tools/levelgen/themes.json").string());
    ASSERT_TRUE(lookalikes.ok()) << lookalikes.error().message;
    // With no groups loaded, the look-alike rule would pass each picture without having compared
    // anything.
    ASSERT_FALSE(lookalikes.value().empty());
    // From here on the shipped content is read instead of the temporary copy. TearDown resets the
    // root as usual.
    engine::Resources::setRoot(shipped);
    int checked = 0;
    // The early hand-run samples (Prefabs/FindItemsSamples) predate the
    // catalogue's look-alike groups; the game plays the pictures below.
    for (const char* folder : {"Prefabs/FindItems", "Prefabs/SpecialLevels"})
        for (const std::string& name : engine::Resources::list(folder)) {
            SCOPED_TRACE(name);
            auto r = levelcheck::LevelChecker::checkPrefab(std::string(folder) + "/" + name, -1,
                                                           lookalikes.value());
            // A prefab that cannot be checked ends the test, while broken rules are only noted, so
            // that one run lists the breaches of all the pictures it reaches.
            ASSERT_TRUE(r.ok()) << r.error().message;
            EXPECT_TRUE(r.value().ok()) << joined(r.value());
            ++checked;
        }
    // Keeps the test from passing on an empty or half-read folder, where the loop would find
    // little or nothing to complain about.
    EXPECT_GE(checked, 105 + 7) << "every level picture and special screen";
}

}  // namespace
