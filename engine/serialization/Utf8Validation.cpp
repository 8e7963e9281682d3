/*
 * Classifies UTF-8 one sequence at a time. sequenceLength holds the rules, and both loops advance
 * by its result, so checking and repairing agree on what is valid. firstInvalid adds shortcuts for
 * ASCII, which do not change its answer.
 */
#include "engine/serialization/Utf8Validation.h"

#include <cstdint>
#include <cstring>

namespace engine {

// Needs pos to be below text.size(), as the first byte is read unchecked. Later bytes are read
// after a test that enough are left.
std::size_t Utf8Validation::sequenceLength(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t left = text.size() - pos;
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80)
        return 1;
    const auto cont = [&](std::size_t i) { return (byte(pos + i) & 0xC0) == 0x80; };
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. They fall
    // through to the final 0, as do stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return left >= 2 && cont(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !cont(1) || !cont(2))
            return 0;
        const unsigned char b1 = byte(pos + 1);
        if (b0 == 0xE0 && b1 < 0xA0)
            return 0;  // overlong
        if (b0 == 0xED && b1 >= 0xA0)
            return 0;  // surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !cont(1) || !cont(2) || !cont(3))
            return 0;
        const unsigned char b1 = byte(pos + 1);
        if (b0 == 0xF0 && b1 < 0x90)
            return 0;  // overlong
        if (b0 == 0xF4 && b1 >= 0x90)
            return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

std::size_t Utf8Validation::firstInvalid(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // ASCII runs are the common case: eight bytes at a time.
        if (pos + 8 <= text.size()) {
            std::uint64_t word;
            // memcpy allows a load from any alignment, and the mask tests the top bit of all eight
            // bytes whatever the byte order. If one is set, the code below steps on from pos until
            // it meets that byte.
            std::memcpy(&word, text.data() + pos, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                pos += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t n = sequenceLength(text, pos);
        if (n == 0)
            return pos;
        pos += n;
    }
    return std::string_view::npos;
}

std::string Utf8Validation::replaceInvalid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t n = sequenceLength(text, pos);
        // One replacement covers the bad byte and the continuation bytes after it. E2 82 41
        // becomes U+FFFD and "A", and the surrogate ED A0 80 becomes one U+FFFD, not three.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++pos;
            // The continuation bytes of a broken sequence belong to it.
            while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
                ++pos;
        } else {
            out.append(text.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

}  // namespace engine
