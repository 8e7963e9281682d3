#pragma once

// Reading "name=value&name=value" texts (URL queries and form bodies) the way
// the game's client writes them: '+' is a space, "%xx" a byte.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace refserver {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Decodes one component; fails on a '%' not followed by two hex digits.
engine::Result<std::string> decodeComponent(std::string_view text);
// The number of fields parseUrlEncoded would give, counted without building them.
std::size_t countFields(std::string_view text);
// Splits at '&' (empty pieces, as in the client's leading "&", are skipped)
// and decodes names and values. A piece without '=' is a name with an empty
// value. More than `maxFields` fields, or a name longer than `maxName`, is an
// error found before anything is built.
engine::Result<Fields> parseUrlEncoded(std::string_view text, std::size_t maxFields = 64,
                                       std::size_t maxName = 64);

}  // namespace refserver
