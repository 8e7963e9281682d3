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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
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
    // Empties the list. The commands stay behind its end, so the next
    // frame's commands copy sprite names and label texts into the buffers
    // of the command that stood at the same place: a steady frame draws the
    // same things in the same order and allocates nothing for them.
    void clear() {
        for (std::size_t i = 0; i < size_; ++i)
            commands_[i].sprite.vector.reset();  // no picture outlives its frame here
        for (std::size_t i = 0; i < aheadSize_; ++i)
            ahead_[i].sprite.vector.reset();
        size_ = 0;
        aheadSize_ = 0;
    }
    // Moves the commands from index `first` on aside, the sprites among them
    // kept as ahead(): what lies just outside a mask, so that a back end can
    // make their textures before a pan or a zoom brings them into view.
    // Nothing set aside is drawn. Copied into the set-aside list's own
    // commands, so both keep their string buffers from frame to frame.
    void setAsideFrom(std::size_t first) {
        for (std::size_t i = first; i < size_; ++i) {
            DrawCommand& c = commands_[i];
            if (c.kind == DrawKind::Sprite) {
                if (aheadSize_ == ahead_.size())
                    ahead_.emplace_back().sprite.name.reserve(kNameCapacity);
                ahead_[aheadSize_++] = c;
            }
            c.sprite.vector.reset();
        }
        size_ = std::min(size_, first);
    }
    // A new command of `kind` at the end, every field at its default and
    // every string empty (with the buffer of an earlier frame's command).
    DrawCommand& append(DrawKind kind) {
        DrawCommand& c = slot();
        std::string name = std::move(c.sprite.name);
        std::string emoji = std::move(c.sprite.emoji);
        std::string imagePath = std::move(c.sprite.imagePath);
        std::string text = std::move(c.text.text);
        c = DrawCommand{};
        c.kind = kind;
        name.clear();
        emoji.clear();
        imagePath.clear();
        text.clear();
        c.sprite.name = std::move(name);
        c.sprite.emoji = std::move(emoji);
        c.sprite.imagePath = std::move(imagePath);
        c.text.text = std::move(text);
        return c;
    }
    DrawCommand& appendText() { return append(DrawKind::Text); }
    // Appends a command made elsewhere (its strings' buffers are its own).
    void add(DrawCommand command) { slot() = std::move(command); }
    std::span<const DrawCommand> commands() const { return {commands_.data(), size_}; }
    std::size_t size() const { return size_; }
    std::span<const DrawCommand> ahead() const { return {ahead_.data(), aheadSize_}; }

private:
    DrawCommand& slot() {
        if (size_ == commands_.size()) {
            // Room for a long sprite name from the start: the commands at a
            // place change while a picture pans under a clip, and a name
            // longer than the string's own buffer would grow it then.
            commands_.emplace_back().sprite.name.reserve(kNameCapacity);
        }
        return commands_[size_++];
    }

    static constexpr std::size_t kNameCapacity = 47;

    std::vector<DrawCommand> commands_;  // the first size_ are the list
    std::size_t size_ = 0;
    std::vector<DrawCommand> ahead_;  // the first aheadSize_ are set aside
    std::size_t aheadSize_ = 0;
};

}  // namespace engine
