#pragma once

// Account passwords at rest: PBKDF2-HMAC-SHA256 with a 16-byte random salt
// per account, stored as "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
// The iteration count travels with each hash, so raising it later keeps old
// accounts working.

#include <string>
#include <string_view>

namespace refserver {

class PasswordHasher {
public:
    static constexpr int kDefaultIterations = 200000;

    explicit PasswordHasher(int iterations = kDefaultIterations) : iterations_(iterations) {}

    std::string hash(std::string_view password) const;
    // False for a wrong password and for a stored text that is not a hash of
    // this kind.
    static bool verify(std::string_view password, std::string_view stored);

    int iterations() const { return iterations_; }

private:
    int iterations_;
};

}  // namespace refserver
