/*
 * Decides whether a nickname may be used by decoding it one code point at a time and stopping at
 * the first malformed or invisible one. Only the first and last code points are remembered,
 * because spaces are refused at the ends but allowed inside.
 */
#include "app/server/lib/Nickname.h"

#include <cstdint>

namespace refserver {
namespace {

// Decodes one code point at `i`; false on malformed or overlong sequences,
// surrogates and values past U+10FFFF.
bool next(std::string_view s, std::size_t& i, char32_t& out) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // impossible lead.
    int length = b < 0x80           ? 1
                 : (b >> 5) == 0x6  ? 2
                 : (b >> 4) == 0xE  ? 3
                 : (b >> 3) == 0x1E ? 4
                                    : 0;
    if (length == 0 || i + length > s.size())
        return false;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2 to 4. For C3
    // A9, 0xC3 gives 3, and (3 << 6) | 0x29 is U+00E9.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char t = byte(i + k);
        if ((t & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum for each length catches overlong forms: C0 80 decodes to 0, below 0x80, and is
    // refused.
    if (c < kMin[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    i += length;
    out = c;
    return true;
}

bool invisible(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
        {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
        {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFF},
        {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const Range& r : kRanges) {
        if (c >= r.first && c <= r.last)
            return true;
    }
    return false;
}

bool space(char32_t c) {
    return c == ' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

bool Nickname::acceptable(std::string_view name) {
    if (name.empty() || name.size() > kMaxBytes)
        return false;
    char32_t first = 0, last = 0;
    for (std::size_t i = 0; i < name.size();) {
        char32_t c = 0;
        if (!next(name, i, c) || invisible(c))
            return false;
        // 0 can stand for "not set yet" because U+0000 is itself refused as invisible.
        if (first == 0)
            first = c;
        last = c;
    }
    return !space(first) && !space(last);
}

}  // namespace refserver
