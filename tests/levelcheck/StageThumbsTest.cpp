// The stage list's thumbnails from two shipped screens (a level and a
// special screen) in a content folder of their own: the tiles are cut from
// the rendered pictures, the locked look is the same tile dimmed, and the
// atlas keeps the sprites that are not picture tiles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "TempDir.h"
#include "engine/render/PngCodec.h"
#include "engine/resources/Resources.h"
#include "game/finditems/FindItemsComponents.h"
#include "tools/levelcheck/StageThumbs.h"

namespace {

namespace fs = std::filesystem;
using levelcheck::StageThumbs;

// The pitch is in bytes, so the row is found before the cast to 32-bit pixels. Works only for
// surfaces with four bytes per pixel, and x and y are not checked.
std::uint32_t pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            y * s->pitch)[x];
}

// Builds a content root with one level and one special screen, so the number of sources and the
// size of the sheet are known in advance.
class Thumbs : public ::testing::Test {
protected:
    void SetUp() override {
        glintora::RegisterFindItemsComponents();
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        const fs::path shipped = fs::path(src ? src : ".") / "content";
        const fs::path root = dir.path() / "content";
        for (const char* f :
             {"Icons/FluentEmojiFlat.json", "Prefabs/FindItems/UIFindItemsLevel10.json",
              "Prefabs/SpecialLevels/UISpecialLevel1.json"}) {
            fs::create_directories((root / f).parent_path());
            fs::copy_file(shipped / f, root / f);
        }
        fs::create_directories(root / "Atlas");
        // The old atlas: "10.1" is a placeholder that the written tile must replace, while "St1.1"
        // and "Lock" belong to no screen here and must survive.
        std::ofstream(root / "Atlas/StageList.json")
            << R"({"sprites": {"St1.1": {"shape": "Rect", "color": "#A6E4FF", "size": [280, 280]},)"
               R"( "10.1": {"shape": "Rect", "color": "#FFFFFF", "size": [280, 280]},)"
               R"( "Lock": {"emoji": "🔒", "size": [120, 120]}}})";
        engine::Resources::setRoot(root);
    }
    void TearDown() override { engine::Resources::setRoot({}); }
    testsupport::TempDir dir;
};

TEST_F(Thumbs, TilesAreCutFromThePicturesAndTheAtlasKeepsTheRest) {
    const auto sources = StageThumbs::allScreens();
    ASSERT_EQ(sources.size(), 2u);
    std::set<std::string> names;
    for (const auto& s : sources)
        names.insert(s.sprite);
    // UIFindItemsLevel10 becomes "10" and UISpecialLevel1 becomes "A1". Comparing sets leaves the
    // order of the screens open.
    EXPECT_EQ(names, (std::set<std::string>{"10", "A1"}));
    ASSERT_TRUE(StageThumbs::write(sources).ok());

    std::ifstream in(dir.path() / "content/Atlas/StageList.json");
    const nlohmann::json sprites = nlohmann::json::parse(in).at("sprites");
    EXPECT_TRUE(sprites.contains("St1.1")) << "a brain-teaser tile is kept";
    EXPECT_TRUE(sprites.contains("Lock"));
    for (const char* n : {"10", "A1"}) {
        SCOPED_TRACE(n);
        // Each screen has two sprites, ".1" for the open look and ".2" for the locked one. Both
        // point at one region of the sheet, and the colour alone makes the difference.
        const nlohmann::json& normal = sprites.at(std::string(n) + ".1");
        const nlohmann::json& locked = sprites.at(std::string(n) + ".2");
        EXPECT_EQ(normal.at("image"), "Images/StageList") << "the placeholder is replaced";
        EXPECT_EQ(normal.at("size"), nlohmann::json::array({280, 400})) << "a stage button's cell";
        EXPECT_FALSE(normal.contains("color"));
        EXPECT_EQ(locked.at("region"), normal.at("region")) << "the same tile";
        EXPECT_EQ(locked.at("color"), StageThumbs::kDimmed);
    }
    EXPECT_NE(sprites.at("10.1").at("region"), sprites.at("A1.1").at("region"));

    auto sheet = engine::PngCodec::load((dir.path() / "content/Images/StageList.png").string());
    ASSERT_TRUE(sheet.ok()) << sheet.error().message;
    SDL_Surface* s = sheet.value().get();
    // The sheet is as wide as a full row even with just two tiles in it, and its height is that of
    // the single row they need.
    EXPECT_EQ(s->w, StageThumbs::kColumns * StageThumbs::kTileW);
    EXPECT_EQ(s->h, StageThumbs::kTileH);
    for (const auto& region : {sprites.at("10.1").at("region"), sprites.at("A1.1").at("region")}) {
        const int x0 = region[0], y0 = region[1];
        // The top byte of a pixel is its alpha: 0 in the corner of the tile, 255 inside it.
        EXPECT_EQ(pixel(s, x0, y0) >> 24, 0u) << "a rounded corner";
        EXPECT_EQ(pixel(s, x0 + 70, y0 + 100) >> 24, 255u);
        // A picture, not a flat tile: many colours.
        std::set<std::uint32_t> colours;
        for (int y = 0; y < StageThumbs::kTileH; y += 2)
            for (int x = 0; x < StageThumbs::kTileW; x += 2)
                colours.insert(pixel(s, x0 + x, y0 + y) & 0xF0F0F0u);
        EXPECT_GT(colours.size(), 50u);
    }
}

}  // namespace
