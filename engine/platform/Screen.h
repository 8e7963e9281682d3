#pragma once

// Screen size and density as the game reads them. The back end sets them
// when it opens its target (window or off-screen surface) and on resize;
// tests set them directly to simulate a phone or a tablet.

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Dots per inch; 0 when the platform does not know.
    static float dpi() { return dpi_; }

    static void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    static void setDpi(float dpi) { dpi_ = dpi; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 440;
};

}  // namespace engine
