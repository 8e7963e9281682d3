#pragma once

// A headless screenshot of a level screen at a chosen zoom: the picture
// scaled by `scale` with the picture point `focus` (local units of the
// picture, origin at its centre) in the middle of its viewport.

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/math/Vector2.h"
#include "engine/render/SurfaceOps.h"

namespace levelcheck {

// A frame of a screen and where its picture's viewport lies in it (pixels,
// y down).
struct ShotFrame {
    engine::SurfacePtr pixels;
    int viewportX = 0, viewportY = 0, viewportW = 0, viewportH = 0;
};

class LevelShot {
public:
    static engine::Status render(std::string_view prefabPath, const std::string& pngPath,
                                 float scale = 1, engine::Vector2 focus = {});
    // The frame itself, for tools that cut pictures out of it.
    static engine::Result<ShotFrame> capture(std::string_view prefabPath, float scale = 1,
                                             engine::Vector2 focus = {});
};

}  // namespace levelcheck
