#pragma once

// Fair-play checks of a find-items level screen, on the screen as the game
// builds it (loaded, instantiated under a 1080 x 1920 canvas and laid out):
//   - the layout the picture engine expects is there;
//   - as many findable objects as strip entries as the level asks for
//     (the find-items table's TotalCount for its picture, 10 without a row;
//     8 to 12 on a special screen);
//   - object i and strip entry i show the same icon; no two objects share one;
//   - each object is drawn in the picture exactly once (its art, or its tap
//     area when that is visible), and nothing else in the picture uses a
//     findable object's icon: a tap on a true copy would be a wrong tap;
//     nor an icon of its look-alike group (a near copy), and no two objects
//     share a group;
//   - each object lies inside the picture, is at least 40 design pixels
//     across at scale 1, and at least 60 % of its tap area is neither
//     covered by what is drawn above its art nor taken by another tap area;
//   - its art stands out from what lies under it (colour distance);
//   - strip icons are at least 80 design pixels across;
//   - at the smallest scale the whole picture fits its viewport.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {
class GameObject;
}

namespace levelcheck {

// Groups of icon names a player could take for one another.
using Lookalikes = std::vector<std::vector<std::string>>;
// Icon name -> average colour as drawn (0..255 per channel).
using IconColours = std::map<std::string, std::array<int, 3>>;

struct LevelReport {
    std::string name;
    int findables = 0;
    int clutter = 0;  // icons in the picture that are not findable art
    std::vector<std::string> breaches;
    bool ok() const { return breaches.empty(); }
};

class LevelChecker {
public:
    static constexpr float kMinSize = 40;
    static constexpr float kMinVisible = 0.6f;
    static constexpr float kMinStripIcon = 80;
    static constexpr float kMinContrast = 60;  // RGB distance, 0..441

    // A special screen has a count of its own, within these bounds.
    static constexpr int kOwnCount = 0;
    static constexpr int kSpecialMin = 8;
    static constexpr int kSpecialMax = 12;

    // The count a screen named "UIFindItemsLevel<N>" must have; kOwnCount for
    // "UISpecialLevel<N>".
    static int expectedCount(std::string_view screenName);
    // Loads the prefab at a content path and checks it; `expected` < 0
    // takes expectedCount(name). A prefab that does not load is the error.
    static engine::Result<LevelReport> checkPrefab(std::string_view path, int expected = -1,
                                                   const Lookalikes& lookalikes = {});
    // Checks a screen already laid out in a scene.
    static LevelReport check(const engine::GameObject& screen, int expected,
                             const Lookalikes& lookalikes = {});
    // The colour the contrast check sees for every icon of an icon set
    // ("Icons/FluentEmojiFlat"): the level generator places objects by it.
    static engine::Result<IconColours> iconColours(std::string_view iconSet);
    // The "lookalikes" groups of a JSON file (the level generator's theme
    // catalogue).
    static engine::Result<Lookalikes> loadLookalikes(const std::string& file);
};

}  // namespace levelcheck
