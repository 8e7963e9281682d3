#include "game/server/SaveDocument.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <memory>

namespace ZorvelFW {
namespace {

constexpr int kGzipWindow = 15 + 16;  // deflate window 2^15, gzip wrapper

struct EncodeCtxDeleter {
    void operator()(EVP_ENCODE_CTX* c) const { EVP_ENCODE_CTX_free(c); }
};

}  // namespace

std::string SaveDocument::Base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock writes 4 characters per 3 bytes and a terminating NUL,
    // with no line breaks.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

engine::Result<std::string> SaveDocument::Base64Decode(std::string_view text) {
    std::unique_ptr<EVP_ENCODE_CTX, EncodeCtxDeleter> ctx(EVP_ENCODE_CTX_new());
    if (!ctx)
        return engine::makeError("Base64: out of memory");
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
            return engine::makeError("Base64: invalid text");
        total += written;
    }
    if (EVP_DecodeFinal(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &written) <
        0) {
        return engine::makeError("Base64: invalid text");
    }
    total += written;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

std::string SaveDocument::Gzip(std::string_view bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(rc == Z_STREAM_END ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}

engine::Result<std::string> SaveDocument::Gunzip(std::string_view bytes, std::size_t limit) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK)
        return engine::makeError("gzip: cannot start");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            return engine::makeError("gzip: corrupt or truncated data");
        }
        out.append(buffer, sizeof buffer - z.avail_out);
        if (out.size() > limit) {
            inflateEnd(&z);
            return engine::makeError("gzip: document larger than " + std::to_string(limit) +
                                     " bytes");
        }
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            return engine::makeError("gzip: truncated data");
        }
    }
    bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (trailing)
        return engine::makeError("gzip: data after the end of the stream");
    return out;
}

std::string SaveDocument::Write(const nlohmann::json& record) {
    nlohmann::json doc = nlohmann::json::object();
    doc[kEntry] = record;
    return Base64Encode(Gzip(doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

engine::Result<nlohmann::json> SaveDocument::Read(std::string_view blob) {
    auto bytes = Base64Decode(blob);
    if (!bytes)
        return bytes.error();
    auto text = Gunzip(bytes.value(), kMaxDocumentBytes);
    if (!text)
        return text.error();
    auto doc = nlohmann::json::parse(text.value(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return engine::makeError("save document: not a JSON object");
    }
    auto it = doc.find(kEntry);
    if (it == doc.end())
        return engine::makeError("save document: no entry gamedata_data");
    return std::move(*it);
}

}  // namespace ZorvelFW
