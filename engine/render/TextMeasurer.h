#pragma once

// Text measuring for layout and for the game's width helpers. The font back
// end implements it; the scene reaches it through TextMeasurer::current(),
// which the back end installs at start-up (tests install the headless one).

#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Horizontal advance of each code point of `utf8`, in target pixels, in
    // the font the fallback chain picks for it.
    virtual std::vector<float> advances(const TextStyle& style, std::string_view utf8) = 0;
    // The size the laid-out block takes (lines after wrapping at
    // block.boxSize.x when block.wrap is set).
    virtual Vector2 preferredSize(const TextBlock& block) = 0;

    static TextMeasurer* current() { return current_; }
    static void setCurrent(TextMeasurer* measurer) { current_ = measurer; }

private:
    static inline TextMeasurer* current_ = nullptr;
};

}  // namespace engine
