#pragma once

// A headless screenshot of a level screen at a chosen zoom: the picture
// scaled by `scale` with the picture point `focus` (local units of the
// picture, origin at its centre) in the middle of its viewport.

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/math/Vector2.h"

namespace levelcheck {

class LevelShot {
public:
    static engine::Status render(std::string_view prefabPath, const std::string& pngPath,
                                 float scale = 1, engine::Vector2 focus = {});
};

}  // namespace levelcheck
