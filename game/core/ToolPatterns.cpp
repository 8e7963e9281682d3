#include "game/core/Tool.h"

#include "engine/core/Regex.h"

namespace glintora {
namespace {

// A pattern compiled once; the built-in patterns are valid by construction.
const engine::Regex& BuiltIn(const engine::Result<engine::Regex>& compiled) {
    return compiled.value();
}

const engine::Regex& DigitPattern() {
    static const auto re = engine::Regex::compile("\\d");
    return BuiltIn(re);
}

const engine::Regex& NotDigitPattern() {
    static const auto re = engine::Regex::compile("[^\\d]*");
    return BuiltIn(re);
}

const engine::Regex& WhiteSpaceOnlyPattern() {
    static const auto re = engine::Regex::compile("^\\s*\\z");
    return BuiltIn(re);
}

const engine::Regex& EmailPattern() {
    static const auto re = engine::Regex::compile(
        "([a-zA-Z0-9_\\.\\-])+\\@(([a-zA-Z0-9\\-])+\\.)+([a-zA-Z0-9]{2,5})+");
    return BuiltIn(re);
}

// `$` also matches before a final line feed, as it always has for this check.
const engine::Regex& NickNamePattern() {
    static const auto re = engine::Regex::compile("^[\\x{4E00}-\\x{9FA5}A-Za-z0-9]+$");
    return BuiltIn(re);
}

// ---- UTF-8 ---------------------------------------------------------------------

// Decodes the character at `at` into `code` and returns its length. A byte
// that starts no valid sequence has length 1 and no code, so it is kept in
// its piece and never taken for a separator.
std::size_t DecodeCharacter(std::string_view text, std::size_t at, std::optional<char32_t>& code) {
    code.reset();
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // The number of bytes after the lead, the lead's payload bits and the
    // smallest code point that needs this length (shorter forms are invalid).
    std::size_t extra = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        minimum = 0x10000;
    } else {
        return 1;
    }
    if (text.size() - at <= extra)
        return 1;
    char32_t value = lead & (0x3Fu >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80)
            return 1;
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 1;
    code = value;
    return extra + 1;
}

// GetPathPoint with a compiled expression.
std::optional<std::vector<std::string>> PathPoint(std::string_view value, const engine::Regex& re) {
    if (value.empty() || WhiteSpaceOnlyPattern().search(value))
        return std::nullopt;
    auto found = re.matches(value);
    if (found.empty())
        return std::nullopt;
    return found;
}

}  // namespace

std::string Tool::RemoveNumber(std::string_view key) {
    return DigitPattern().replaceAll(key, "");
}

std::string Tool::RemoveNotNumber(std::string_view key) {
    std::string digits = NotDigitPattern().replaceAll(key, "");
    return digits.empty() ? "0" : digits;
}

engine::Result<std::optional<std::vector<std::string>>> Tool::GetPathPoint(std::string_view value,
                                                                           std::string_view regx) {
    auto re = engine::Regex::compile(regx);
    if (!re)
        return re.error();
    return PathPoint(value, re.value());
}

bool Tool::CheckEmail(std::string_view Email) {
    const auto found = PathPoint(Email, EmailPattern());
    return found && std::find(found->begin(), found->end(), Email) != found->end();
}

bool Tool::CheckNickName(std::string_view name) {
    return NickNamePattern().search(name);
}

std::vector<std::string> Tool::GetStringSplit(std::string_view targetStr,
                                              const std::vector<char32_t>& splits) {
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    std::size_t at = 0;
    while (at < targetStr.size()) {
        std::optional<char32_t> c;
        const std::size_t length = DecodeCharacter(targetStr, at, c);
        if (c && std::find(splits.begin(), splits.end(), *c) != splits.end()) {
            if (at > pieceStart)
                pieces.emplace_back(targetStr.substr(pieceStart, at - pieceStart));
            pieceStart = at + length;
        }
        at += length;
    }
    if (targetStr.size() > pieceStart)
        pieces.emplace_back(targetStr.substr(pieceStart));
    return pieces;
}

}  // namespace glintora
