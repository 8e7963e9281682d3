#pragma once

// Base64 (the standard alphabet, '=' padding, no line breaks written; spaces
// and line breaks skipped when read).

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // Fails on text that is not Base64 ("Base64: invalid text").
    static Result<std::string> decode(std::string_view text);
};

}  // namespace engine
