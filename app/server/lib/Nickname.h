#pragma once

// What a nickname may be: well-formed UTF-8 of at most kMaxBytes, without
// control characters, invisible format characters (zero-width spaces and
// joiners, direction marks, variation selectors, tags, fillers) or spaces at
// either end, so that two names that look alike are not two names.

#include <cstddef>
#include <string_view>

namespace refserver {

class Nickname {
public:
    static constexpr std::size_t kMaxBytes = 48;

    static bool acceptable(std::string_view name);
};

}  // namespace refserver
