#include "engine/core/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct EncodeCtxDeleter {
    void operator()(EVP_ENCODE_CTX* c) const { EVP_ENCODE_CTX_free(c); }
};

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    // EVP_EncodeBlock writes 4 characters per 3 bytes and a terminating NUL,
    // with no line breaks.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

Result<std::string> Base64::decode(std::string_view text) {
    std::unique_ptr<EVP_ENCODE_CTX, EncodeCtxDeleter> ctx(EVP_ENCODE_CTX_new());
    if (!ctx)
        return makeError("Base64: out of memory");
    EVP_DecodeInit(ctx.get());
    std::string out(3 * (text.size() / 4) + 3, '\0');
    int written = 0;
    int total = 0;
    // EVP_DecodeUpdate takes an int length; feed large inputs in slices.
    constexpr std::size_t kSlice = 1u << 20;
    for (std::size_t at = 0; at < text.size(); at += kSlice) {
        std::size_t len = std::min(kSlice, text.size() - at);
        int rc = EVP_DecodeUpdate(
            ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &written,
            reinterpret_cast<const unsigned char*>(text.data() + at), static_cast<int>(len));
        if (rc < 0)
            return makeError("Base64: invalid text");
        total += written;
    }
    if (EVP_DecodeFinal(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &written) <
        0) {
        return makeError("Base64: invalid text");
    }
    total += written;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

}  // namespace engine
