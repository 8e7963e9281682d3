/*
 * Breaks a string into clusters, picks fonts for them, marks where lines may start, then cuts
 * lines and font runs. The passes depend on their order: decoding fills the code points, itemizing
 * makes clusters from them, break marking sets flags on the clusters, and wrapping reads flags and
 * advances to emit lines. Clusters, runs and lines refer to one another by index and to the text
 * by byte offset, so they are valid only together and until the next build.
 */
#include "engine/text/TextLayout.h"

#include <cmath>

#include "engine/text/CharClass.h"
#include "engine/text/Clusters.h"
#include "engine/text/FallbackChain.h"
#include "engine/text/ThaiBreaker.h"

namespace engine {

namespace {

constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

// These code points join or modify their neighbours and have no picture of their own, so a font
// lacking them can still draw the cluster.
bool isFormat(char32_t cp) {
    return cp == 0x200D || cp == 0x200C || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0xE0100 && cp <= 0xE01EF) || (cp >= 0xE0020 && cp <= 0xE007F);
}

}  // namespace

void TextLayout::build(FontCache& fonts, ThaiBreaker& thai, std::string_view text,
                       const TextStyle& style, float maxWidth) {
    // Fonts of an earlier layout may be closed here; this one's are fetched after.
    fonts.trim();
    text_.assign(text);
    utf8::decode(text_, codePoints_);
    itemize(fonts, style);
    markBreaks(thai);
    wrap(maxWidth);
}

void TextLayout::itemize(FontCache& fonts, const TextStyle& style) {
    clusters_.clear();
    anyMissing_ = false;
    const int size = std::max(1, static_cast<int>(std::lround(style.fontSize)));
    const bool bold = style.style == FontStyle::Bold || style.style == FontStyle::BoldItalic;
    const bool italic = style.style == FontStyle::Italic || style.style == FontStyle::BoldItalic;
    const auto faces = FallbackChain::forLanguage(style.language);
    // Faces are opened at this size only once a code point asks for them:
    // opening a large collection (the CJK faces) costs milliseconds, and most
    // texts never leave their first face.
    LoadedFont* chain[FallbackChain::kLength] = {};
    // Kept apart from the pointer so that a face that failed to open, which leaves nullptr, is not
    // asked for again with each cluster.
    bool opened[FallbackChain::kLength] = {};
    auto font = [&](int k) {
        if (!opened[k]) {
            chain[k] = fonts.get(faces[k], bold, italic, size);
            opened[k] = true;
        }
        return chain[k];
    };
    int emojiSlot = -1;
    for (int k = 0; k < FallbackChain::kLength; ++k)
        if (faces[k] == FontFace::Emoji)
            emojiSlot = k;
    auto emojiFont = [&]() -> LoadedFont* { return emojiSlot >= 0 ? font(emojiSlot) : nullptr; };
    // The first available face other than emoji gives every line its height and baseline,
    // whichever fallback fonts the line uses; emoji metrics serve only when nothing else opens.
    LoadedFont* primary = nullptr;
    for (int k = 0; k < FallbackChain::kLength && !primary; ++k)
        if (faces[k] != FontFace::Emoji)
            primary = font(k);
    if (!primary)
        primary = emojiFont();
    lineHeight_ = primary ? primary->lineSkip * style.lineSpacing : style.fontSize * 1.36f;
    ascent_ = primary ? primary->ascent : style.fontSize * 1.07f;

    const std::size_t n = codePoints_.size();
    for (std::size_t i = 0; i < n;) {
        TextCluster c;
        const auto& first = codePoints_[i];
        c.base = first.value;
        c.begin = first.offset;
        c.firstCodePoint = static_cast<std::uint32_t>(i);
        const std::size_t j = i + clusters::extent(codePoints_, i);
        bool wantsEmoji = charclass::isEmojiPresentation(c.base);
        const bool lineBreak = c.base == U'\n' || c.base == U'\r' || c.base == 0x2028;
        // A selector, keycap or skin tone asks for the emoji face; the
        // pictograph after a joiner does not decide it.
        for (std::size_t k = i + 1; !lineBreak && k < j; ++k) {
            const char32_t cp = codePoints_[k].value;
            if (!charclass::extendsCluster(cp))
                continue;  // the second regional indicator of a flag
            // A later mark overrides an earlier one. The heart U+2764 followed by U+FE0F ends up
            // wanting the emoji face; followed by U+FE0E it does not.
            if (cp == kEmojiPresentation || cp == kKeycap || (cp >= 0x1F3FB && cp <= 0x1F3FF))
                wantsEmoji = true;
            if (cp == kTextPresentation)
                wantsEmoji = false;
            if (charclass::isZeroWidthJoiner(cp))
                ++k;
        }
        c.codePointCount = static_cast<std::uint32_t>(j - i);
        c.end = j < n ? codePoints_[j].offset : static_cast<std::uint32_t>(text_.size());
        if (lineBreak) {
            c.newline = true;
            clusters_.push_back(c);
            i = j;
            continue;
        }
        if (c.base == U'\t')
            c.base = U' ';
        c.space = charclass::isSpace(c.base);

        auto hasAll = [&](LoadedFont* f) {
            if (!f->provides(c.base))
                return false;
            for (std::size_t k = i + 1; k < j; ++k) {
                const char32_t cp = codePoints_[k].value;
                if (!isFormat(cp) && !f->provides(cp))
                    return false;
            }
            return true;
        };
        if (wantsEmoji) {
            if (LoadedFont* e = emojiFont(); e && e->provides(c.base))
                c.font = e;
        }
        // The first pass wants a font with both the base and its marks, so they are drawn in one
        // design; the second accepts the base alone. Emoji is skipped at first because emoji fonts
        // also hold ordinary digits.
        for (int k = 0; k < FallbackChain::kLength && !c.font; ++k) {
            if (k == emojiSlot)
                continue;
            if (LoadedFont* f = font(k); f && hasAll(f))
                c.font = f;
        }
        for (int k = 0; k < FallbackChain::kLength && !c.font; ++k) {
            if (LoadedFont* f = font(k); f && f->provides(c.base))
                c.font = f;
        }
        if (!c.font) {
            c.font = primary;
            c.missing = true;
            anyMissing_ = true;
        }
        if (c.font) {
            if (c.font->face == FontFace::Emoji) {
                c.advance = c.font->advance(c.base);  // a sequence is one glyph
            } else {
                c.advance = c.font->advance(c.base);
                for (std::size_t k = i + 1; k < j; ++k)
                    c.advance += c.font->advance(codePoints_[k].value);
            }
        }
        clusters_.push_back(c);
        i = j;
    }
}

// Needs fresh clusters from itemize, because flags are set here but not cleared. Breaks go before
// a cluster that follows a space, beside an ideograph unless either neighbour forbids it, and at
// Thai word starts; in "ab cd" only c gets one.
void TextLayout::markBreaks(ThaiBreaker& thai) {
    const std::size_t n = clusters_.size();
    for (std::size_t i = 1; i < n; ++i) {
        TextCluster& cur = clusters_[i];
        const TextCluster& prev = clusters_[i - 1];
        if (cur.newline || prev.newline || cur.space)
            continue;
        if (prev.space) {
            cur.breakBefore = true;
        } else if ((charclass::isIdeographic(prev.base) || charclass::isIdeographic(cur.base)) &&
                   !charclass::noBreakBefore(cur.base) && !charclass::noBreakAfter(prev.base)) {
            cur.breakBefore = true;
        }
    }
    // Thai words, found by the dictionary, in each stretch of Thai clusters.
    for (std::size_t i = 0; i < n;) {
        if (!charclass::isThai(clusters_[i].base)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        thaiText_.clear();
        thaiClusterOf_.clear();
        while (j < n && charclass::isThai(clusters_[j].base)) {
            const TextCluster& c = clusters_[j];
            for (std::uint32_t k = 0; k < c.codePointCount; ++k) {
                thaiText_.push_back(codePoints_[c.firstCodePoint + k].value);
                // Maps code points back to clusters, with UINT32_MAX for those after a cluster's
                // first, so a break inside a cluster is dropped. Clusters 5 and 6 with two and one
                // code points give {5, UINT32_MAX, 6}: position 2 marks cluster 6, position 1
                // marks nothing.
                thaiClusterOf_.push_back(k == 0 ? static_cast<std::uint32_t>(j) : UINT32_MAX);
            }
            ++j;
        }
        thaiBreaks_.clear();
        thai.findBreaks(thaiText_.data(), static_cast<int>(thaiText_.size()), thaiBreaks_);
        for (int pos : thaiBreaks_) {
            const std::uint32_t cluster = thaiClusterOf_[static_cast<std::size_t>(pos)];
            if (cluster != UINT32_MAX)
                clusters_[cluster].breakBefore = true;
        }
        i = j;
    }
}

void TextLayout::endLine(std::uint32_t begin, std::uint32_t end) {
    TextLine line;
    line.clusterBegin = begin;
    line.clusterEnd = end;
    std::uint32_t visibleEnd = end;
    // Trailing spaces and the line break stay in the line's cluster range, so the caret can reach
    // them, but they get no run and no width.
    while (visibleEnd > begin &&
           (clusters_[visibleEnd - 1].space || clusters_[visibleEnd - 1].newline))
        --visibleEnd;
    line.runBegin = static_cast<std::uint32_t>(runs_.size());
    float x = 0;
    for (std::uint32_t i = begin; i < visibleEnd; ++i) {
        const TextCluster& c = clusters_[i];
        // The first test keeps a run from growing across lines: when a word is split, the previous
        // line's last run can have the same font and end at this very byte.
        if (runs_.size() > line.runBegin && runs_.back().font == c.font &&
            runs_.back().end == c.begin) {
            runs_.back().end = c.end;
            runs_.back().width += c.advance;
        } else {
            runs_.push_back({c.font, c.begin, c.end, x, c.advance});
        }
        x += c.advance;
    }
    line.runEnd = static_cast<std::uint32_t>(runs_.size());
    line.width = x;
    width_ = std::max(width_, x);
    lines_.push_back(line);
}

void TextLayout::wrap(float maxWidth) {
    lines_.clear();
    runs_.clear();
    width_ = 0;
    const auto n = static_cast<std::uint32_t>(clusters_.size());
    const bool wrapping = maxWidth > 0;
    // A hair of slack so text measured to fit a box exactly is not wrapped by rounding.
    const float limit = maxWidth + 0.01f;
    std::uint32_t lineStart = 0;
    std::uint32_t lastBreak = 0;  // 0: none in this line
    float width = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const TextCluster& c = clusters_[i];
        if (c.newline) {
            endLine(lineStart, i + 1);
            lineStart = i + 1;
            lastBreak = 0;
            width = 0;
            continue;
        }
        // Recorded before the overflow test, so a cluster that may start a line can itself be the
        // cut. It is above lineStart, hence never 0.
        if (i > lineStart && c.breakBefore)
            lastBreak = i;
        // Spaces may hang past the edge, and a line keeps at least one cluster, so a box narrower
        // than a glyph still makes progress. With advances of 10 and a width of 45, "ab cdef"
        // overflows at d (40 + 10); the break before c is used, giving a line of width 20 and one
        // of 40.
        if (wrapping && !c.space && i > lineStart && width + c.advance > limit) {
            std::uint32_t cut = lastBreak > lineStart ? lastBreak : i;
            endLine(lineStart, cut);
            lineStart = cut;
            lastBreak = 0;
            width = 0;
            i = cut - 1;  // lay the moved clusters out again on the new line
            continue;
        }
        width += c.advance;
    }
    // A last line is also added for empty text and after a final line break. The lines_.empty()
    // test must come before clusters_.back(), which is invalid with no clusters.
    if (lineStart < n || lines_.empty() || clusters_.back().newline)
        endLine(lineStart, n);
}

}  // namespace engine
