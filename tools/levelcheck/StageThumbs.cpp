/*
 * Turns a list of level prefabs into one sheet of thumbnails and the atlas entries that point into
 * it. add() derives a sprite name and a path from each matching prefab name, and write() walks
 * that list, where an entry's index alone fixes its cell in the sheet. Each screen goes through
 * LevelShot::capture(), a centred cut, a downscale and the corner rounding before it is copied
 * into the sheet. Files are written only after all the tiles are done, so a screen that fails to
 * render leaves the old image and atlas as they were.
 */
#include "tools/levelcheck/StageThumbs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/render/PngCodec.h"
#include "engine/render/SurfaceOps.h"
#include "engine/resources/Resources.h"
#include "tools/levelcheck/LevelShot.h"

namespace levelcheck {

namespace {

constexpr std::string_view kLevelPrefix = "UIFindItemsLevel";
constexpr std::string_view kSpecialPrefix = "UISpecialLevel";
// Matched exactly, capital T included, as the comparison in add() is case-sensitive.
constexpr std::string_view kTeaserPrefix = "UIStrengThenLevel";

void add(std::vector<ThumbSource>& out, const std::string& folder, std::string_view prefix,
         const std::string& spritePrefix) {
    // The name must be longer than the prefix, or a bare prefix would yield a sprite with no
    // number. "UISpecialLevel3" with sprite prefix "A" becomes "A3".
    for (const std::string& name : engine::Resources::list(folder))
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            out.push_back({spritePrefix + name.substr(prefix.size()), folder + "/" + name});
}

// Straight-alpha ARGB pixel access.
std::uint32_t& at(SDL_Surface* s, int x, int y) {
    // pitch counts bytes and may exceed four times the width, so the row is found in bytes before
    // the cast to pixels. Nothing checks x and y: callers keep them inside the surface.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            y * s->pitch)[x];
}

// Clears the corners outside a rounded rectangle of radius r, with a
// one-pixel soft edge.
void roundCorners(SDL_Surface* s, float r) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // (cx, cy) is the nearest point of the rectangle inset by r, taken from the pixel's
            // centre. Both sides must be at least 2r, as std::clamp needs its low bound not above
            // the high one.
            const float cx = std::clamp(x + 0.5f, r, s->w - r);
            const float cy = std::clamp(y + 0.5f, r, s->h - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Along straight edges d stays at or below r - 0.5, so cover is 1. At the corner pixel
            // with r = 18, d is about 24.7 and cover 0; only pixels near the arc get a value
            // between.
            const float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            std::uint32_t& p = at(s, x, y);
            const auto a = static_cast<std::uint32_t>(std::lround((p >> 24) * cover));
            p = (p & 0x00FFFFFFu) | (a << 24);
        }
}

}  // namespace

std::vector<ThumbSource> StageThumbs::allScreens() {
    std::vector<ThumbSource> out;
    add(out, "Prefabs/FindItems", kLevelPrefix, "");
    add(out, "Prefabs/SpecialLevels", kSpecialPrefix, "A");
    add(out, "Prefabs/StrengthenLevels", kTeaserPrefix, "St");
    return out;
}

engine::Status StageThumbs::write(const std::vector<ThumbSource>& sources) {
    if (sources.empty())
        return engine::makeError("stage thumbnails: no screens to render");
    // Rounds up, so a part-filled last row gets its space: 17 screens give (17 + 15) / 16 = 2
    // rows.
    const int rows = (static_cast<int>(sources.size()) + kColumns - 1) / kColumns;
    engine::SurfacePtr sheet = engine::createArgbSurface(kColumns * kTileW, rows * kTileH);
    if (!sheet)
        return engine::makeError("stage thumbnails: cannot allocate the image");
    nlohmann::ordered_json tiles = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        auto frame = LevelShot::capture(sources[i].prefabPath);
        if (!frame)
            return engine::makeError(sources[i].prefabPath + ": " + frame.error().message);
        const ShotFrame& f = frame.value();
        // The largest cut of the viewport in the button's shape, centred.
        int cw = f.viewportW, ch = f.viewportW * kShownH / kShownW;
        // Too tall at full width, so the height limits the cut instead. A 1000 x 1200 viewport
        // first gives 1000 x 1428, then 840 x 1200.
        if (ch > f.viewportH) {
            ch = f.viewportH;
            cw = f.viewportH * kShownW / kShownH;
        }
        if (cw <= 0 || ch <= 0)
            return engine::makeError(sources[i].prefabPath + ": no picture viewport");
        engine::SurfacePtr cut = engine::createArgbSurface(cw, ch);
        if (!cut)
            return engine::makeError("stage thumbnails: cannot allocate a tile");
        const int x0 = f.viewportX + (f.viewportW - cw) / 2;
        const int y0 = f.viewportY + (f.viewportH - ch) / 2;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                // The viewport may reach past the frame; the nearest edge pixel is repeated there
                // instead of reading outside the surface.
                const int sx = std::clamp(x0 + x, 0, f.pixels->w - 1);
                const int sy = std::clamp(y0 + y, 0, f.pixels->h - 1);
                // Forced opaque, so the only transparency in a tile is what roundCorners() makes.
                at(cut.get(), x, y) = at(f.pixels.get(), sx, sy) | 0xFF000000u;
            }
        engine::SurfacePtr tile = engine::resample(cut.get(), kTileW, kTileH);
        if (!tile)
            return engine::makeError("stage thumbnails: cannot scale a tile");
        // Rounded after scaling, which keeps the soft edge one tile pixel wide. The radius is 36
        // at button size, so 36 * 140 / 280 = 18 here.
        roundCorners(tile.get(), 36.0f * kTileW / kShownW);
        // Cells fill row by row: index 18 is column 2 of row 1, at (280, 200).
        const int tx = static_cast<int>(i % kColumns) * kTileW;
        const int ty = static_cast<int>(i / kColumns) * kTileH;
        for (int y = 0; y < kTileH; ++y)
            for (int x = 0; x < kTileW; ++x)
                at(sheet.get(), tx + x, ty + y) = at(tile.get(), x, y);
        nlohmann::ordered_json sprite = {{"image", "Images/StageList"},
                                         {"region", {tx, ty, kTileW, kTileH}},
                                         {"size", {kShownW, kShownH}}};
        // The assignment copies the sprite, so the colour added next reaches only the ".2" entry.
        tiles[sources[i].sprite + ".1"] = sprite;
        sprite["color"] = kDimmed;
        tiles[sources[i].sprite + ".2"] = sprite;
    }
    const auto root = engine::Resources::root();
    std::error_code ec;
    std::filesystem::create_directories(root / "Images", ec);
    std::filesystem::create_directories(root / "Atlas", ec);
    if (auto s = engine::PngCodec::save(sheet.get(), (root / "Images/StageList.png").string()); !s)
        return s;

    // The atlas: its other sprites kept in their order, the tiles after them.
    const auto atlasFile = root / "Atlas/StageList.json";
    // Stands in when there is no atlas yet. A file that does not parse ends the run with an error,
    // so its other sprites are not overwritten.
    nlohmann::ordered_json atlas = {{"sprites", nlohmann::ordered_json::object()}};
    if (std::ifstream in(atlasFile); in) {
        try {
            atlas = nlohmann::ordered_json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            return engine::makeError(atlasFile.string() + ": " + e.what());
        }
    }
    std::set<std::string> names;
    for (const auto& [name, _] : tiles.items())
        names.insert(name);
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    // Old entries with a new tile's name are dropped here and appended below: lock, 1.1, advert
    // becomes lock, advert, 1.1. Tiles of screens not in this run count as other sprites and stay.
    for (const auto& [name, value] : atlas["sprites"].items())
        if (!names.count(name))
            sprites[name] = value;
    for (const auto& [name, value] : tiles.items())
        sprites[name] = value;
    // Laid out by hand to get one sprite a line, which dump() with an indent would spread over
    // many.
    std::ostringstream text;
    text << "{\n  \"sprites\": {\n";
    bool first = true;
    for (const auto& [name, value] : sprites.items()) {
        text << (first ? "" : ",\n") << "    " << nlohmann::json(name).dump() << ": "
             << value.dump(-1, ' ', false);
        first = false;
    }
    text << "\n  }\n}\n";
    std::ofstream out(atlasFile, std::ios::binary | std::ios::trunc);
    out << text.str();
    if (!out)
        return engine::makeError(atlasFile.string() + ": cannot be written");
    return {};
}

}  // namespace levelcheck
