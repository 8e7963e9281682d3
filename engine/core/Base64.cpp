#include "engine/core/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// What each byte of encoded text is to the decoder.
enum : std::uint8_t { kInvalid = 0xFF, kSpace = 0xFE, kPad = 0xFD, kEnd = 0xFC };

constexpr std::array<std::uint8_t, 256> decodeTable() {
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t)
        v = kInvalid;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    t[' '] = t['\t'] = t['\r'] = t['\n'] = kSpace;
    t['='] = kPad;
    t['-'] = kEnd;  // ends the text, as the crypto library's decoder it replaces did
    return t;
}

constexpr std::array<std::uint8_t, 256> kDecode = decodeTable();

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(p[i]) << 16 |
                                static_cast<std::uint32_t>(p[i + 1]) << 8 | p[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(p[i]) << 16;
        if (rest == 2)
            v |= static_cast<std::uint32_t>(p[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Spaces and line breaks anywhere are skipped; the text is whole groups of
// four, with at most two '=' closing the last one and nothing after them.
Result<std::string> Base64::decode(std::string_view text) {
    std::string out;
    out.reserve(3 * (text.size() / 4) + 3);
    std::uint32_t group = 0;
    int inGroup = 0;  // characters of the current group, '=' included
    int pads = 0;
    for (const char ch : text) {
        const std::uint8_t v = kDecode[static_cast<unsigned char>(ch)];
        if (v == kSpace)
            continue;
        if (v == kEnd)
            break;
        if (v == kInvalid)
            return makeError("Base64: invalid text");
        if (v == kPad) {
            if (++pads > 2)
                return makeError("Base64: invalid text");
            group <<= 6;
        } else {
            if (pads > 0)
                return makeError("Base64: invalid text");  // data after the padding
            group = group << 6 | v;
        }
        if (++inGroup < 4)
            continue;
        out += static_cast<char>(group >> 16);
        if (pads < 2)
            out += static_cast<char>((group >> 8) & 0xFF);
        if (pads < 1)
            out += static_cast<char>(group & 0xFF);
        group = 0;
        inGroup = 0;
    }
    if (inGroup != 0)
        return makeError("Base64: invalid text");
    return out;
}

}  // namespace engine
