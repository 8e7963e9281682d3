#pragma once

// MD5 digests (computed here, RFC 1321), for formats that name MD5 (request
// signatures a server checks). Not for protecting secrets.

#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    // The digest of `bytes` as 32 lowercase hex digits.
    static std::string hex(std::string_view bytes);
};

}  // namespace engine
