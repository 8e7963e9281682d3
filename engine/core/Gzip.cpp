/*
 * Packs and unpacks gzip data in memory with zlib. Compression is one deflate call into a buffer
 * sized beforehand; decompression cannot know its output size, so it inflates piece by piece and
 * checks the running total against the caller's limit. Once zlib has started, each way out frees
 * its state.
 */
#include "engine/core/Gzip.h"

#include <zlib.h>

namespace engine {
namespace {

constexpr int kGzipWindow = 15 + 16;  // deflate window 2^15, gzip wrapper

}  // namespace

std::string Gzip::compress(std::string_view bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    // deflateBound covers the worst case, so one Z_FINISH call can complete; out is then cut to
    // the bytes written.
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

Result<std::string> Gzip::decompress(std::string_view bytes, std::size_t limit) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK)
        return makeError("gzip: cannot start");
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
            return makeError("gzip: corrupt or truncated data");
        }
        out.append(buffer, sizeof buffer - z.avail_out);
        // Checked after the append, so out may pass the limit by up to one buffer before failing:
        // with limit 20000, a full second pass makes 32768 and stops.
        if (out.size() > limit) {
            inflateEnd(&z);
            return makeError("gzip: document larger than " + std::to_string(limit) + " bytes");
        }
        // Input used up with room left in the buffer means the stream's end never came. A full
        // buffer may still have output pending, so that case loops again.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            return makeError("gzip: truncated data");
        }
    }
    bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (trailing)
        return makeError("gzip: data after the end of the stream");
    return out;
}

}  // namespace engine
