#pragma once

// What an image draws. No art ships with the game, so a sprite is made from
// what the machine has: a plain colour panel, a simple vector shape, a colour
// emoji glyph from the system's emoji font, a region of a PNG file under
// content/, or a vector image (an icon of an icon set under content/Icons,
// drawn sharp at any size). Sprites are values: atlases (resources) hold
// them by name.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class SpriteKind { Panel, Shape, Emoji, Image, Vector };

class VectorImage;

enum class ShapeKind {
    Rect,
    RoundedRect,
    Circle,
    Ring,
    Triangle,
    Star,
    Heart,
    Check,
    Cross,
    Arrow
};

struct IntRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

struct Sprite {
    std::string name;
    SpriteKind kind = SpriteKind::Panel;
    // Panel and Shape: fill colour (multiplied by the image's tint); a second
    // colour makes a vertical gradient from `color` (top) to `color2` (bottom).
    // Image: a tint the picture is drawn with, times the image's own.
    Color color = Color::white();
    Color color2 = Color::white();
    bool gradient = false;
    ShapeKind shape = ShapeKind::Rect;
    float cornerRadius = 0;  // RoundedRect, in sprite pixels
    float outline = 0;       // Ring and outlined shapes: stroke width in sprite pixels
    std::string emoji;       // Emoji: one glyph sequence, UTF-8 (ZWJ, flags, skin tones kept)
    std::string imagePath;   // Image: content-relative PNG path without extension
    IntRect region;          // Image: pixel region; empty = whole file
    std::shared_ptr<const VectorImage> vector;  // Vector: the shared picture
    Vector2 size{100, 100};                     // native size in pixels ("set native size")

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
