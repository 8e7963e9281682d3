#pragma once

// gzip streams (deflate with the gzip header and trailer) over zlib.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Gzip {
public:
    // Empty only when zlib cannot start.
    static std::string compress(std::string_view bytes);
    // One whole gzip stream, at most `limit` bytes once inflated; fails on
    // corrupt or truncated data, data after the stream's end, or a larger
    // result (a stream that inflates without bound stops at the limit).
    static Result<std::string> decompress(std::string_view bytes, std::size_t limit);
};

}  // namespace engine
