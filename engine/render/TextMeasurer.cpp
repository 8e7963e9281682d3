/*
 * Turns alignment into offsets inside a box and finds the caret from them. The caret search makes
 * one pass over the bytes to count lines and find the caret's own, then measures just that line
 * through advances(). Its x and top then come from the same two alignment helpers.
 */
#include "engine/render/TextMeasurer.h"

namespace engine {

float TextMeasurer::alignX(TextAlign align, float boxWidth, float lineWidth) {
    switch (align) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft:
            return 0;
        case TextAlign::UpperCenter:
        case TextAlign::MiddleCenter:
        case TextAlign::LowerCenter:
            // Negative when the line is wider than the box: 100 and 120 give -10, an equal
            // overhang on both sides.
            return (boxWidth - lineWidth) * 0.5f;
        default:
            return boxWidth - lineWidth;
    }
}

float TextMeasurer::alignY(TextAlign align, float boxHeight, float textHeight) {
    switch (align) {
        case TextAlign::UpperLeft:
        case TextAlign::UpperCenter:
        case TextAlign::UpperRight:
            return 0;
        case TextAlign::MiddleLeft:
        case TextAlign::MiddleCenter:
        case TextAlign::MiddleRight:
            return (boxHeight - textHeight) * 0.5f;
        default:
            return boxHeight - textHeight;
    }
}

CaretPlace TextMeasurer::caretPlace(const TextBlock& block, std::size_t offset) {
    const std::string_view text = block.text;
    if (offset > text.size())
        offset = text.size();
    const float lineHeight = block.style.fontSize * block.style.lineSpacing;
    // Lines as [begin, end) byte ranges, the break excluded.
    std::size_t lineCount = 1, caretLine = 0, caretLineBegin = 0, caretLineEnd = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        if (i < offset) {
            caretLine = lineCount;
            // lineCount is not yet incremented, so it equals the zero-based index of the line
            // after this break.
            caretLineBegin = i + 1;
        } else if (caretLineEnd == text.size()) {
            caretLineEnd = i;
        }
        ++lineCount;
    }
    float before = 0, width = 0;
    const std::string_view line = text.substr(caretLineBegin, caretLineEnd - caretLineBegin);
    const std::vector<float> adv = advances(block.style, line);
    std::size_t cp = 0;
    for (std::size_t i = 0; i < line.size() && cp < adv.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80)
            continue;  // a continuation byte: same code point
        // Both sums run in one pass, since alignment needs the full line width, not just the part
        // before the caret.
        if (caretLineBegin + i < offset)
            before += adv[cp];
        width += adv[cp];
        ++cp;
    }
    CaretPlace p;
    p.x = alignX(block.align, block.boxSize.x, width) + before;
    p.top = alignY(block.align, block.boxSize.y, lineHeight * static_cast<float>(lineCount)) +
            lineHeight * static_cast<float>(caretLine);
    p.height = lineHeight;
    return p;
}

}  // namespace engine
