/*
 * Hashes the bytes with OpenSSL's one-shot digest call and writes each byte as two hex digits,
 * high half first; if the call fails, the result is empty.
 */
#include "engine/core/Md5.h"

#include <openssl/evp.h>

namespace engine {

std::string Md5::hex(std::string_view bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace engine
