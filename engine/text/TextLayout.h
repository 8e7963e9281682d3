#pragma once

// A text block broken into clusters (a base code point with the marks,
// joiners and selectors that belong to it), each drawn by the first font of
// the language's fallback chain that has it, then into lines (wrapped at the
// box width at allowed breaks) and runs (neighbouring clusters in one font,
// shaped together). Both measuring and drawing read this one layout, so what
// is measured is what is drawn.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/text/FontCache.h"
#include "engine/text/Utf8.h"

namespace engine {

class ThaiBreaker;

struct TextCluster {
    std::uint32_t begin = 0, end = 0;  // bytes of the text
    std::uint32_t firstCodePoint = 0, codePointCount = 0;
    char32_t base = 0;
    LoadedFont* font = nullptr;  // nullptr for a line break
    float advance = 0;
    bool space = false;
    bool newline = false;
    bool breakBefore = false;  // a line may start with this cluster
    bool missing = false;      // no font of the chain has the base code point
};

struct TextRun {
    LoadedFont* font = nullptr;
    std::uint32_t begin = 0, end = 0;  // bytes of the text
    float x = 0;                       // from the line's start
    float width = 0;
};

struct TextLine {
    std::uint32_t clusterBegin = 0, clusterEnd = 0;
    std::uint32_t runBegin = 0, runEnd = 0;
    float width = 0;  // without trailing spaces
};

class TextLayout {
public:
    // Lays `text` out in `style`; `maxWidth` <= 0 means no wrapping (only
    // line breaks in the text start new lines). Buffers are reused, so
    // laying out again allocates nothing once they have grown.
    void build(FontCache& fonts, ThaiBreaker& thai, std::string_view text, const TextStyle& style,
               float maxWidth);

    const std::vector<utf8::CodePoint>& codePoints() const { return codePoints_; }
    const std::vector<TextCluster>& clusters() const { return clusters_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    const std::vector<TextRun>& runs() const { return runs_; }
    std::string_view text() const { return text_; }

    float width() const { return width_; }  // widest line
    float height() const { return lineHeight_ * static_cast<float>(lines_.size()); }
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }  // of the chain's first face: the baseline in a line
    bool anyMissing() const { return anyMissing_; }

private:
    void itemize(FontCache& fonts, const TextStyle& style);
    void markBreaks(ThaiBreaker& thai);
    void wrap(float maxWidth);
    void endLine(std::uint32_t begin, std::uint32_t end);

    std::string text_;  // a copy, so the layout never points into a caller's string
    std::vector<utf8::CodePoint> codePoints_;
    std::vector<TextCluster> clusters_;
    std::vector<TextLine> lines_;
    std::vector<TextRun> runs_;
    std::vector<char32_t> thaiText_;
    std::vector<std::uint32_t> thaiClusterOf_;
    std::vector<int> thaiBreaks_;
    float width_ = 0;
    float lineHeight_ = 0;
    float ascent_ = 0;
    bool anyMissing_ = false;
};

}  // namespace engine
