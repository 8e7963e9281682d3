#pragma once

// Small cryptographic helpers of the server (OpenSSL underneath).

#include <string>
#include <string_view>

namespace refserver {

// `bytes` bytes from the system's secure random source, as lowercase hex.
std::string randomHex(std::size_t bytes);
// SHA-256 of `text`, as lowercase hex: how tokens are kept at rest.
std::string sha256Hex(std::string_view text);
// Comparison whose time does not depend on where the texts differ.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace refserver
