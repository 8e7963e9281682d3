/*
 * Makes and checks self-describing password hashes with OpenSSL's PBKDF2. Both hash and verify go
 * through derive, so a check repeats the original computation with the salt and iteration count
 * read back from the stored text.
 */
#include "app/server/lib/PasswordHasher.h"

#include <openssl/evp.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "app/server/lib/Secrets.h"

namespace refserver {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Bounds the work a stored text can demand of verify. Hashes made with a higher count would be
// refused there.
constexpr int kMaxIterations = 10000000;

// The salt goes in as its hex characters, not decoded to bytes; changing that would invalidate
// every stored hash.
std::string derive(std::string_view password, std::string_view saltHex, int iterations) {
    unsigned char out[kHashBytes];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(saltHex.data()),
                          static_cast<int>(saltHex.size()), iterations, EVP_sha256(),
                          static_cast<int>(kHashBytes), out) != 1) {
        // Going on would turn an output buffer that may not be filled into a password hash.
        std::abort();
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : out) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0xF]);
    }
    return hex;
}

}  // namespace

std::string PasswordHasher::hash(std::string_view password) const {
    std::string salt = randomHex(kSaltBytes);
    return std::string(kScheme) + "$" + std::to_string(iterations_) + "$" + salt + "$" +
           derive(password, salt, iterations_);
}

bool PasswordHasher::verify(std::string_view password, std::string_view stored) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = stored.find('$', start);
        parts.push_back(stored.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    int iterations = 0;
    auto [end, ec] =
        std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    // The count must be a whole number from 1 to kMaxIterations, and the salt 32 hex characters
    // for its 16 bytes. Anything else is treated as a failed match, not an error.
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1 ||
        iterations > kMaxIterations || parts[2].size() != kSaltBytes * 2) {
        return false;
    }
    return constantTimeEquals(derive(password, parts[2], iterations), parts[3]);
}

}  // namespace refserver
