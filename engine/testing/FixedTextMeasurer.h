#pragma once

// A text measurer with a fixed advance per code point (a fraction of the
// font size), for tests that lay text out without loading fonts.

#include <cmath>
#include <string_view>

#include "engine/render/TextMeasurer.h"

namespace engine {

class FixedTextMeasurer final : public TextMeasurer {
public:
    explicit FixedTextMeasurer(float advanceEm = 0.5f) : advanceEm_(advanceEm) {}

    std::vector<float> advances(const TextStyle& style, std::string_view utf8) override {
        std::vector<float> out;
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80)
                out.push_back(style.fontSize * advanceEm_);
        return out;
    }

    Vector2 preferredSize(const TextBlock& block) override {
        float width = 0;
        for (float a : advances(block.style, block.text))
            width += a;
        float lineHeight = block.style.fontSize * block.style.lineSpacing;
        float lines = 1;
        if (block.wrap && block.boxSize.x > 0 && width > block.boxSize.x) {
            lines = std::ceil(width / block.boxSize.x);
            width = block.boxSize.x;
        }
        return {width, lines * lineHeight};
    }

private:
    float advanceEm_;
};

}  // namespace engine
