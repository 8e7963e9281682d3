#pragma once

// The text path: fonts from the catalog, the fallback chain, layout and
// rasterisation of a text block into one ARGB surface. It is the engine's
// TextMeasurer (install it with TextMeasurer::setCurrent), so what the game
// measures is what the renderer draws. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/render/SurfaceOps.h"
#include "engine/render/TextMeasurer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/text/ColorGlyphs.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "engine/text/ThaiBreaker.h"

namespace engine {

class TextEngine final : public TextMeasurer, public TextRasterizer {
public:
    explicit TextEngine(FontCatalog catalog = FontCatalog::discover());

    std::vector<float> advances(const TextStyle& style, std::string_view utf8) override;
    Vector2 preferredSize(const TextBlock& block) override;
    CaretPlace caretPlace(const TextBlock& block, std::size_t offset) override;

    Result<RenderedText> render(const TextBlock& block, Color color) override;
    SurfacePtr emojiGlyph(const std::string& sequence) override;

    // Lays `block` out (the layout stays valid until the next call).
    const TextLayout& layout(const TextBlock& block);

    FontCache& fonts() { return fonts_; }

private:
    // Layout asks for the same texts' sizes every frame: the last sizes
    // measured, by content, in a fixed table (a hit compares the text and
    // allocates nothing).
    struct Measured {
        std::uint64_t hash = 0;
        bool filled = false;
        std::string text;
        TextStyle style;
        float wrapWidth = 0;  // 0: not wrapped
        Vector2 size;
    };
    static constexpr std::size_t kMeasuredSlots = 256;
    std::array<Measured, kMeasuredSlots> measured_;

    FontCache fonts_;
    // Lone emoji glyphs in one decode (made with the first emoji drawn).
    std::unique_ptr<ColorGlyphs> colorGlyphs_;
    bool colorGlyphsTried_ = false;
    ThaiBreaker thai_;
    TextLayout layout_;
    std::string runText_;
};

}  // namespace engine
