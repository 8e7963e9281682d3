#pragma once

// The stage list's thumbnails, cut from the real pictures: each screen is
// rendered headless at scale 1, the middle of its picture in the stage
// button's shape is scaled down to a tile with rounded corners, and all tiles go into one
// image ("Images/StageList"). The atlas "Atlas/StageList" gets "{N}.1" (the
// tile) and "{N}.2" (the same tile dimmed, for a locked level) per screen,
// "A{N}.*" for the special screens and "St{N}.*" for the brain teasers; its
// other sprites (the lock and advert marks) are kept as they are.

#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace levelcheck {

struct ThumbSource {
    std::string sprite;      // sprite name without ".1"/".2": "18", "A3"
    std::string prefabPath;  // "Prefabs/FindItems/UIFindItemsLevel18"
};

class StageThumbs {
public:
    // A stage button is a 280 x 400 cell of the stage list's grid; a tile
    // has its shape at half its size.
    static constexpr int kShownW = 280, kShownH = 400;
    static constexpr int kTileW = 140, kTileH = 200;
    static constexpr int kColumns = 16;
    static constexpr const char* kDimmed = "#8C8C99";

    // The screens of "Prefabs/FindItems", "Prefabs/SpecialLevels" and
    // "Prefabs/StrengthenLevels".
    static std::vector<ThumbSource> allScreens();
    // Writes content/Images/StageList.png and updates
    // content/Atlas/StageList.json (under the resource root).
    static engine::Status write(const std::vector<ThumbSource>& sources);
};

}  // namespace levelcheck
