#include "app/server/lib/StaticFiles.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "app/server/lib/GuardedHttpServer.h"

namespace refserver {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

bool inside(const std::filesystem::path& root, const std::filesystem::path& path) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *r != *p)
            return false;
    }
    return p != path.end();
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) {
    std::error_code ec;
    root_ = std::filesystem::canonical(root, ec);
    if (ec)
        root_.clear();
}

void StaticFiles::serve(const httplib::Request& req, httplib::Response& res,
                        const std::string& relative) const {
    res.status = 404;
    std::filesystem::path rel(relative);
    if (root_.empty() || relative.empty() || relative.find('\0') != std::string::npos ||
        rel.is_absolute() ||
        std::any_of(rel.begin(), rel.end(), [](const auto& part) { return part == ".."; })) {
        return;
    }
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(root_ / rel, ec);
    if (ec || !inside(root_, file) || !std::filesystem::is_regular_file(file, ec))
        return;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return;

    std::uintmax_t first = 0, length = size;
    // The server library applies ranges itself without clamping the end, which
    // would announce more bytes than the file holds: ranges are resolved here
    // and taken off the request before the library sees them.
    // A range whose end lies before its start means nothing: it is ignored
    // and the whole file sent, as for no range at all.
    if (req.ranges.size() == 1 &&
        !(req.ranges.front().first >= 0 && req.ranges.front().second >= 0 &&
          req.ranges.front().second < req.ranges.front().first)) {
        auto [a, b] = req.ranges.front();
        std::uintmax_t last = size == 0 ? 0 : size - 1;
        if (a < 0) {  // suffix range "-n": the last n bytes
            std::uintmax_t n = std::min<std::uintmax_t>(static_cast<std::uintmax_t>(b), size);
            first = size - n;
        } else {
            first = static_cast<std::uintmax_t>(a);
            if (b >= 0)
                last = std::min(last, static_cast<std::uintmax_t>(b));
        }
        if (first >= size) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            const_cast<httplib::Request&>(req).ranges.clear();
            return;
        }
        length = last - first + 1;
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" +
                                            std::to_string(last) + "/" + std::to_string(size));
    } else {
        res.status = 200;
    }
    // Several ranges are answered with the whole file, which HTTP allows.
    const_cast<httplib::Request&>(req).ranges.clear();
    res.set_header("Accept-Ranges", "bytes");

    // The file's own time to go out, at the slowest rate a phone is given.
    GuardedHttpServer::allowTime(std::chrono::seconds(10) +
                                 std::chrono::milliseconds(length * 1000 / (32 * 1024)));
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (!*in) {
        res.status = 404;
        return;
    }
    res.set_content_provider(
        static_cast<std::size_t>(length), "application/octet-stream",
        [in, first, length](std::size_t offset, std::size_t want, httplib::DataSink& sink) {
            if (offset >= length)
                return false;
            std::size_t n = std::min({want, kChunk, static_cast<std::size_t>(length - offset)});
            std::vector<char> buffer(n);
            in->clear();
            in->seekg(static_cast<std::streamoff>(first + offset));
            in->read(buffer.data(), static_cast<std::streamsize>(n));
            if (in->gcount() != static_cast<std::streamsize>(n))
                return false;  // file shrank
            return sink.write(buffer.data(), n);
        });
}

}  // namespace refserver
