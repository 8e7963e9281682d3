#pragma once

// UTF-8 decoding and encoding for the text path. Malformed bytes decode to
// U+FFFD one byte at a time, so a bad string still lays out (and shows where
// it is broken) instead of being dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

struct CodePoint {
    char32_t value;
    std::uint32_t offset;  // byte offset of its first byte
    std::uint32_t length;  // bytes it takes
};

// Decodes the code point at `offset` (which must be < text.size()).
CodePoint decodeAt(std::string_view text, std::size_t offset);
// Appends every code point of `text` to `out` (which is cleared first).
void decode(std::string_view text, std::vector<CodePoint>& out);
void append(std::string& out, char32_t cp);

}  // namespace engine::utf8
