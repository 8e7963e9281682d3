#pragma once

// The boundary between the scene and the back ends. Each frame the UI
// components append draw commands in hierarchy order (parents before
// children, siblings in sibling order); a back end (window or headless)
// executes them. Keeping this a plain list makes a frame inspectable in tests
// without rendering and lets a phone port replace the back end alone.
//
// Coordinates here are target pixels: origin at the top-left of the render
// target, x right, y down (the scene converts from world space, whose origin
// is the screen centre with y up).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

namespace engine {

// Four corners in target pixels, clockwise from top-left as seen on screen:
// top-left, top-right, bottom-right, bottom-left. Rotation and scale are
// already applied.
struct Quad {
    Vector2 corners[4];
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// How much of a sprite to draw (image fill amount). origin: for Horizontal 0 =
// left, 1 = right; for Vertical 0 = bottom, 1 = top; for Radial360 0 = bottom,
// 1 = right, 2 = top, 3 = left. clockwise applies to Radial360.
struct Fill {
    FillMethod method = FillMethod::None;
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

// Everything that decides the shape of a text, for drawing and for measuring.
// `language` is the interface language index; it picks the CJK face (simplified,
// traditional, Japanese or Korean shapes) of the fallback chain.
struct TextStyle {
    float fontSize = 32;  // in target pixels (already scaled by the canvas)
    FontStyle style = FontStyle::Normal;
    int language = 1;
    float lineSpacing = 1;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextBlock {
    std::string text;  // UTF-8
    TextStyle style;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = true;  // wrap at the box width; otherwise overflow
    Vector2 boxSize;   // layout box in target pixels (unrotated)
};

enum class DrawKind { Sprite, Text, PushClip, PopClip };

struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;
    Quad quad;                     // Sprite: where; Text: the layout box; PushClip: the clip area
    Color color = Color::white();  // tint times inherited canvas-group alpha
    Sprite sprite;                 // Sprite
    Fill fill;                     // Sprite
    TextBlock text;                // Text
    // Material parameters for sprites drawn with a special material (the
    // spotlight: a darkening with a transparent circle of radius
    // `holeRadius` around `holeCenter`, both in target pixels). Ignored when
    // holeRadius < 0. The edge fades over `holeSoftness` pixels centred on
    // the radius (at least the anti-aliasing pixel and a half).
    Vector2 holeCenter;
    float holeRadius = -1;
    float holeSoftness = 0;
};

class DrawList {
public:
    // Empties the list. Text commands are kept aside for appendText, so a
    // label drawn again next frame copies its text into a buffer it already
    // has instead of allocating one each frame.
    void clear() {
        for (DrawCommand& c : commands_)
            if (c.kind == DrawKind::Text && spare_.size() < kSpareTexts)
                spare_.push_back(std::move(c));
        commands_.clear();
        ahead_.clear();
    }
    // Moves the commands from index `first` on aside, the sprites among them
    // kept as ahead(): what lies just outside a mask, so that a back end can
    // make their textures before a pan or a zoom brings them into view.
    // Nothing set aside is drawn.
    void setAsideFrom(std::size_t first) {
        for (std::size_t i = first; i < commands_.size(); ++i) {
            DrawCommand& c = commands_[i];
            if (c.kind == DrawKind::Sprite) {
                ahead_.push_back(std::move(c));
            } else if (c.kind == DrawKind::Text && spare_.size() < kSpareTexts) {
                spare_.push_back(std::move(c));
            }
        }
        if (first < commands_.size())
            commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(first),
                            commands_.end());
    }
    void add(DrawCommand command) { commands_.push_back(std::move(command)); }
    // A new text command at the end, every field at its default and its
    // text empty (with the buffer of one from an earlier frame, if any).
    DrawCommand& appendText() {
        if (spare_.empty()) {
            commands_.emplace_back().kind = DrawKind::Text;
            return commands_.back();
        }
        std::string buffer = std::move(spare_.back().text.text);
        spare_.pop_back();
        buffer.clear();
        DrawCommand& c = commands_.emplace_back();
        c.kind = DrawKind::Text;
        c.text.text = std::move(buffer);
        return c;
    }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::size_t size() const { return commands_.size(); }
    const std::vector<DrawCommand>& ahead() const { return ahead_; }

private:
    static constexpr std::size_t kSpareTexts = 512;
    std::vector<DrawCommand> commands_;
    std::vector<DrawCommand> spare_;
    std::vector<DrawCommand> ahead_;
};

}  // namespace engine
