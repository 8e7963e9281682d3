#pragma once

// MD5 digests over the system's crypto library, for formats that name MD5
// (request signatures a server checks). Not for protecting secrets.

#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    // The digest of `bytes` as 32 lowercase hex digits; empty only when the
    // crypto library cannot provide MD5 at all.
    static std::string hex(std::string_view bytes);
};

}  // namespace engine
