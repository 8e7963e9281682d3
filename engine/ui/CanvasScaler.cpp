/*
 * Works out the canvas scale from the screen size and lays the root rect out with it.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"

namespace engine {

float CanvasScaler::scaleFactor() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    // At 2160 x 1920 against 1080 x 1920 the logs are 1 and 0, so match 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

void CanvasScaler::apply() {
    float s = scaleFactor();
    RectTransform& t = transform();
    t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.setPivot({0.5f, 0.5f});
    // Dividing by the scale makes the scaled rect cover the screen exactly.
    t.setSizeDelta(
        {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s});
    t.setLocalScale({s, s, 1});
    t.setLocalEulerAngles({});
    t.setLocalPosition({0, 0, 0});
}

}  // namespace engine
