/*
 * Measures the screen's diagonal and, from tablet size up, pins an object's rect to a fixed
 * centred size.
 */
#include "game/shell/IAdaptiveEvent.h"

#include <cmath>

#include "engine/platform/Screen.h"

namespace glintora {

float IAdaptiveEvent::ScreenInches() {
    float w = static_cast<float>(engine::Screen::width());
    float h = static_cast<float>(engine::Screen::height());
    float dpi = engine::Screen::dpi();
    // An unknown density must not pass for a huge screen.
    if (dpi <= 0)
        return 0;
    // 1080 x 1920 pixels have a diagonal of about 2203: at 320 dpi that is 6.9 inches, below the
    // limit, at 300 dpi 7.3.
    return std::sqrt(w * w + h * h) / dpi;
}

void IAdaptiveEvent::Adaptive(engine::GameObject& obj) {
    if (ScreenInches() < kTabletInches)
        return;
    engine::RectTransform& t = obj.transform();
    t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.setPivot({0.5f, 0.5f});
    t.setLocalPosition({0, 0, 0});
    t.setSizeDelta({1080, 1920});
}

}  // namespace glintora
