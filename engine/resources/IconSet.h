#pragma once

// An icon set file (content/Icons/...): vector icons by name, each an SVG
// body on a square view box, in the layout the public icon-set packages use:
//   {"prefix": "set-name", "width": 32, "height": 32,
//    "icons": {"red-apple": {"body": "<path .../>"}, ...}}
// (an icon may give its own "left", "top", "width", "height"). Loaded
// through Resources::loadAtlas like a sprite atlas, so a prefab names an
// icon as "Icons/FluentEmojiFlat:red-apple"; each icon is a Vector sprite
// that the renderer rasterises at the size it is shown.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Result.h"

namespace engine {

class SpriteAtlas;

class IconSet {
public:
    static bool isIconSet(const nlohmann::json& root) {
        return root.is_object() && root.contains("icons") && !root.contains("sprites");
    }
    // The atlas of `root`'s icons; errors name `file` and the JSON place.
    static Result<std::shared_ptr<const SpriteAtlas>> buildAtlas(const nlohmann::json& root,
                                                                 const std::string& file,
                                                                 const std::string& key);
};

}  // namespace engine
