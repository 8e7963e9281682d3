/*
 * Picks one match value from the screen's shape at start and gives it to whichever canvas scalers
 * are set.
 */
#include "game/shell/SetCameraAndCanvas.h"

#include "engine/platform/Screen.h"

namespace glintora {

float SetCameraAndCanvas::MatchFor(int width, int height) {
    if (height <= 0)
        return 0;
    float ratio = static_cast<float>(width) / static_cast<float>(height);
    // 1080 x 1920 gives 0.5625 and matches the width; 1536 x 2048 gives 0.75 and matches the
    // height.
    return ratio >= kMatchHeightFromRatio ? 1.0f : 0.0f;
}

void SetCameraAndCanvas::start() {
    float match = MatchFor(engine::Screen::width(), engine::Screen::height());
    if (canvas)
        canvas->matchWidthOrHeight = match;
    if (popCanvas)
        popCanvas->matchWidthOrHeight = match;
}

}  // namespace glintora
