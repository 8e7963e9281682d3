/*
 * Turns text blocks into sizes, advances, caret positions and ARGB surfaces through one shared
 * TextLayout that is rebuilt in place. A build overwrites the previous layout, so a reference to
 * it must be finished with before another block is measured or drawn. Sizes are also kept in a
 * hashed table, and a hit there leaves the shared layout as it was. Drawing walks the laid-out
 * lines and runs and composites them onto one padded surface, while single emoji glyphs bypass the
 * layout.
 */
#include "engine/text/TextEngine.h"

#include <cmath>

namespace engine {

TextEngine::TextEngine(FontCatalog catalog) : fonts_(std::move(catalog)) {}

const TextLayout& TextEngine::layout(const TextBlock& block) {
    layout_.build(fonts_, thai_, block.text, block.style, block.wrap ? block.boxSize.x : 0);
    return layout_;
}

// The result has one entry per code point. A cluster's whole advance goes to its first code point
// and the rest stay 0, so a base of advance 9 with one mark yields {9, 0} and summing the entries
// counts no cluster twice.
std::vector<float> TextEngine::advances(const TextStyle& style, std::string_view utf8) {
    layout_.build(fonts_, thai_, utf8, style, 0);
    std::vector<float> out(layout_.codePoints().size(), 0.0f);
    for (const TextCluster& c : layout_.clusters())
        out[c.firstCodePoint] = c.advance;
    return out;
}

// Looks the block up by content before laying it out. The hash only picks one of 256 slots; a hit
// also needs equal text, style and wrap width, so a collision costs a new layout but does not
// return another block's size. Alignment and box height are left out because they do not affect
// the size.
Vector2 TextEngine::preferredSize(const TextBlock& block) {
    const float wrapWidth = block.wrap ? block.boxSize.x : 0;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(block.text.data(), block.text.size());
    // Fields are hashed one by one, since hashing the whole struct would take in any padding
    // bytes, whose values are unspecified.
    mix(&block.style.fontSize, sizeof block.style.fontSize);
    mix(&block.style.style, sizeof block.style.style);
    mix(&block.style.language, sizeof block.style.language);
    mix(&block.style.lineSpacing, sizeof block.style.lineSpacing);
    mix(&wrapWidth, sizeof wrapWidth);
    Measured& slot = measured_[h % kMeasuredSlots];
    if (slot.filled && slot.hash == h && slot.wrapWidth == wrapWidth && slot.style == block.style &&
        slot.text == block.text)
        return slot.size;
    const TextLayout& l = layout(block);
    slot.hash = h;
    slot.filled = true;
    slot.text.assign(block.text);
    slot.style = block.style;
    slot.wrapWidth = wrapWidth;
    slot.size = {l.width(), l.height()};
    return slot.size;
}

CaretPlace TextEngine::caretPlace(const TextBlock& block, std::size_t offset) {
    const TextLayout& l = layout(block);
    const auto& clusters = l.clusters();
    const auto& lines = l.lines();
    // Starts as the index past the last cluster, which stands for the end of the text. An offset
    // inside a cluster moves on to the next one: with clusters starting at bytes 0, 1 and 4,
    // offset 2 gives index 2.
    auto ci = static_cast<std::uint32_t>(clusters.size());
    for (std::uint32_t i = 0; i < clusters.size(); ++i) {
        if (clusters[i].begin >= offset) {
            ci = i;
            break;
        }
    }
    // The line holding that cluster; the end of the text belongs to the last
    // line (the empty one after a final line break, when there is one).
    std::size_t li = lines.empty() ? 0 : lines.size() - 1;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (ci >= lines[k].clusterBegin && ci < lines[k].clusterEnd) {
            li = k;
            break;
        }
    }
    CaretPlace p;
    p.height = l.lineHeight();
    p.top =
        alignY(block.align, block.boxSize.y, l.height()) + static_cast<float>(li) * l.lineHeight();
    if (lines.empty())
        return p;
    const TextLine& line = lines[li];
    float x = alignX(block.align, block.boxSize.x, line.width);
    // line.width leaves out trailing spaces but these advances include them, so at the end of a
    // line the caret moves past the aligned text with each space.
    for (std::uint32_t i = line.clusterBegin; i < ci && i < line.clusterEnd; ++i)
        x += clusters[i].advance;
    p.x = x;
    return p;
}

SurfacePtr TextEngine::emojiGlyph(const std::string& sequence) {
    LoadedFont* font = fonts_.get(FontFace::Emoji, false, false, FontCache::kEmojiStrike);
    if (!font)
        return nullptr;
    if (!colorGlyphsTried_) {
        // Set before the attempt, so a file that cannot be used is not tried again for every
        // glyph; a missing font returns earlier and leaves the flag clear.
        colorGlyphsTried_ = true;
        const auto& file = fonts_.catalog().file(FontFace::Emoji, false, false);
        if (file && file->index == 0) {
            const FontCache::MappedFile& m = fonts_.mapped(*file);
            if (m.data)
                colorGlyphs_ = std::make_unique<ColorGlyphs>(
                    m.data, m.size, TTF_FontAscent(font->font), TTF_FontHeight(font->font));
        }
    }
    if (colorGlyphs_)
        if (SurfacePtr glyph = colorGlyphs_->glyph(sequence))
            return glyph;
    return SurfacePtr(
        TTF_RenderUTF8_Blended(font->font, sequence.c_str(), SDL_Color{255, 255, 255, 255}));
}

Result<RenderedText> TextEngine::render(const TextBlock& block, Color color) {
    const TextLayout& l = layout(block);
    const float fontSize = std::max(1.0f, block.style.fontSize);
    // Room for glyphs that reach past the line box (accents stacked above
    // Vietnamese capitals, Thai marks, italic overhang).
    const int pad = static_cast<int>(std::ceil(fontSize * 0.3f)) + 2;
    float minX = 0;
    bool first = true;
    for (const TextLine& line : l.lines()) {
        const float x = alignX(block.align, block.boxSize.x, line.width);
        if (first || x < minX)
            minX = x;
        first = false;
    }
    const float top = alignY(block.align, block.boxSize.y, l.height());
    const int width = static_cast<int>(std::ceil(l.width())) + 2 * pad;
    const int height = static_cast<int>(std::ceil(l.height())) + 2 * pad;
    SurfacePtr surface = createArgbSurface(width, height);
    if (!surface)
        return makeError(std::string("text surface: ") + SDL_GetError());
    // The origin is rounded down to whole pixels and the remainder stays in the drawing positions:
    // with top 12.6 and pad 10 it is 2, so the first line box starts 10.6 pixels down the surface.
    // It is returned in box coordinates for placing the surface.
    const float originX = std::floor(minX) - pad;
    const float originY = std::floor(top) - pad;

    const SDL_Color ink{color.byteR(), color.byteG(), color.byteB(), 255};
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t li = 0; li < l.lines().size(); ++li) {
        const TextLine& line = l.lines()[li];
        const float lineX = alignX(block.align, block.boxSize.x, line.width) - originX;
        const float baseline = top - originY + static_cast<float>(li) * l.lineHeight() + l.ascent();
        for (std::uint32_t r = line.runBegin; r < line.runEnd; ++r) {
            const TextRun& run = l.runs()[r];
            if (!run.font)
                continue;
            runText_.assign(l.text().substr(run.begin, run.end - run.begin));
            const bool emoji = run.font->face == FontFace::Emoji;
            SurfacePtr glyphs(
                TTF_RenderUTF8_Blended(run.font->font, runText_.c_str(), emoji ? white : ink));
            if (!glyphs)
                continue;  // a run of only invisible code points renders nothing
            SurfacePtr argb = asArgb(std::move(glyphs));
            if (!argb)
                continue;
            // Such a font renders at its own size and the bitmap is resized afterwards; the
            // minimum of 1 keeps tiny text from asking for an empty surface.
            if (run.font->scale != 1.0f) {
                const int w = std::max(1, static_cast<int>(std::lround(argb->w * run.font->scale)));
                const int h = std::max(1, static_cast<int>(std::lround(argb->h * run.font->scale)));
                argb = resample(argb.get(), w, h);
                if (!argb)
                    continue;
            }
            const int x = static_cast<int>(std::lround(lineX + run.x));
            // Subtracting the run's own font ascent puts runs in different fonts on the same
            // baseline.
            const int y = static_cast<int>(std::lround(baseline - run.font->ascent));
            compositeOver(surface.get(), argb.get(), x, y);
        }
    }
    return RenderedText{std::move(surface), {originX, originY}};
}

}  // namespace engine
