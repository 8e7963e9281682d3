#pragma once

// Text measuring for layout and for the game's width helpers. The font back
// end implements it; the scene reaches it through TextMeasurer::current(),
// which the back end installs at start-up (tests install the headless one).

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

// Where a caret stands in a laid-out block: `x` and the `top` of its line
// from the box's top-left corner (y down), and the line's height.
struct CaretPlace {
    float x = 0;
    float top = 0;
    float height = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Horizontal advance of each code point of `utf8`, in target pixels, in
    // the font the fallback chain picks for it.
    virtual std::vector<float> advances(const TextStyle& style, std::string_view utf8) = 0;
    // The size the laid-out block takes (lines after wrapping at
    // block.boxSize.x when block.wrap is set).
    virtual Vector2 preferredSize(const TextBlock& block) = 0;
    // The caret before byte `offset` of block.text (at a cluster boundary),
    // placed as the block is drawn: aligned in block.boxSize, wrapped when
    // block.wrap is set. This default lays lines out at explicit line breaks
    // only, each fontSize * lineSpacing high, from advances().
    virtual CaretPlace caretPlace(const TextBlock& block, std::size_t offset);

    // Where a line of `lineWidth` starts in a box `boxWidth` wide, and a
    // block of `textHeight` in a box `boxHeight` high, for `align`.
    static float alignX(TextAlign align, float boxWidth, float lineWidth);
    static float alignY(TextAlign align, float boxHeight, float textHeight);

    static TextMeasurer* current() { return current_; }
    static void setCurrent(TextMeasurer* measurer) { current_ = measurer; }

private:
    static inline TextMeasurer* current_ = nullptr;
};

}  // namespace engine
