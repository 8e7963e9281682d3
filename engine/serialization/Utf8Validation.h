#pragma once

// Strict UTF-8: shortest forms only, no surrogate code points, nothing above
// U+10FFFF. Serialized strings are checked with it on reading and repaired
// with it on writing.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8Validation {
public:
    // Whether every byte is ASCII (a loop the compiler vectorises).
    static bool isAscii(std::string_view text) {
        unsigned char any = 0;
        for (const char c : text)
            any |= static_cast<unsigned char>(c);
        return (any & 0x80) == 0;
    }

    // Byte offset of the first invalid sequence, or npos when `text` is valid.
    static std::size_t firstInvalid(std::string_view text);
    static bool isValid(std::string_view text) {
        return firstInvalid(text) == std::string_view::npos;
    }

    // `text` with every invalid sequence (a stray byte, a truncated or overlong
    // sequence, an encoded surrogate) replaced by U+FFFD, the way a .NET
    // encoder writes a lone surrogate.
    static std::string replaceInvalid(std::string_view text);

    // Length of the valid sequence starting at text[pos], 0 when invalid.
    static std::size_t sequenceLength(std::string_view text, std::size_t pos);
};

}  // namespace engine
