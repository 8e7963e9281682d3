/*
 * Converts between UTF-8 bytes and code points. Decoding repeats a single-step decoder over the
 * text, moving on by the length it reports; that length is 1 for malformed input, so the loop
 * always advances and the text after a bad byte is still read.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

CodePoint decodeAt(std::string_view text, std::size_t offset) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(offset);
    const std::size_t left = text.size() - offset;
    auto bad = CodePoint{U'\uFFFD', static_cast<std::uint32_t>(offset), 1};
    if (b0 < 0x80)
        return {b0, static_cast<std::uint32_t>(offset), 1};
    int need = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes; it rejects overlong forms such as C0 80,
    // which would otherwise decode to 0.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return bad;
    }
    // Checked before the trailing bytes are read. A text ending in E2 82 fails here and yields two
    // U+FFFD, one for each byte.
    if (left < static_cast<std::size_t>(need) + 1)
        return bad;
    for (int i = 1; i <= need; ++i) {
        const unsigned char b = byte(offset + i);
        if ((b & 0xC0) != 0x80)
            return bad;
        // Each byte adds six bits: E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return bad;
    return {cp, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(need + 1)};
}

void decode(std::string_view text, std::vector<CodePoint>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        CodePoint cp = decodeAt(text, i);
        out.push_back(cp);
        i += cp.length;
    }
}

// The range of cp picks the shortest form: U+00E9 is below 0x800 and becomes C3 A9.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine::utf8
