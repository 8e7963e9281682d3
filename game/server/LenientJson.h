#pragma once

// A JSON reader that also accepts single-quoted names and strings, as the
// servers' replies (and the wrapping of a bare array into "{'list':...}") use
// them. The text is rewritten token by token into strict JSON and then parsed
// by nlohmann-json; everything else (numbers, literals, nesting, escapes,
// UTF-8) is checked by that parser.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ZorvelFW {

class LenientJson {
public:
    // Rewrites every single-quoted string of `text` as a double-quoted one:
    // \' becomes ', a bare " becomes \", every other escape is kept as it is.
    // Double-quoted strings are copied unchanged. Fails on an unterminated
    // string; what the rewrite does not check, the parser does.
    static engine::Result<std::string> ToStrictJson(std::string_view text);

    // Parses `text` (lenient) as any JSON value.
    static engine::Result<nlohmann::json> Parse(std::string_view text);
    // Parses `text` (lenient); the value must be an object.
    static engine::Result<nlohmann::json> ParseObject(std::string_view text);
};

}  // namespace ZorvelFW
