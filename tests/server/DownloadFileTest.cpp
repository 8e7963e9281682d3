/*
 * Runs Network::DownloadFile against real loopback HTTP servers and compares the file on disk with
 * what was served. FileServer sends good bodies slowly, while a bare LoopbackServer gives the
 * wrong or failing answers. Progress records the reports. Requests and host routines move on in
 * frames, so frames have to be pumped between starting a download and checking its file or
 * reports.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "ProtocolServer.h"
#include "TempDir.h"

namespace {

using testsupport::freshNetwork;
using testsupport::LoopbackServer;
using ZorvelFW::Network;

// Binary mode keeps sizes and offsets comparable. A file that cannot be opened gives an empty
// string, just like an empty file.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Serves one file: HEAD with its length, GET with a Range, in small slices
// with a pause between them so that a download spans many frames.
class FileServer {
public:
    // The handler keeps `this`, so the object must stay where it was built; honourRange is copied
    // because the parameter ends with the constructor.
    explicit FileServer(std::string content, bool honourRange = true)
        : content_(std::move(content)) {
        server_.http().Get(
            "/file.bin", [this, honourRange](const httplib::Request& req, httplib::Response& res) {
                // httplib answers HEAD through the Get route too, so the method is checked to
                // count real downloads only.
                if (req.method == "GET")
                    ++gets;
                if (req.has_header("Range"))
                    ranges.push_back(req.get_header_value("Range"));
                // With a length-bound provider the server applies a Range itself;
                // the stubborn variant drops the header first.
                if (!honourRange)
                    const_cast<httplib::Request&>(req).headers.erase("Range");
                res.set_content_provider(
                    content_.size(), "application/octet-stream",
                    [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                        // length is what is still to be sent, so the last slice may be short:
                        // 4194427 bytes go out as 64 slices of 65536 and one of 123.
                        std::size_t n = std::min<std::size_t>(64 * 1024, length);
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                        sink.write(content_.data() + offset, n);
                        return true;
                    });
            });
        server_.start();
    }
    std::string url() const { return server_.base() + "file.bin"; }

    std::atomic<int> gets{0};
    std::vector<std::string> ranges;

private:
    // Declared before server_ and so destroyed after it: the server's destructor joins its thread
    // while the bytes the provider reads still exist.
    std::string content_;
    LoopbackServer server_;
};

// Without i / 7 the bytes would repeat every 256; with it they repeat every 896, so a block at a
// wrong offset shows unless it is off by a multiple of 896. For i = 7: 917 + 1 = 918, and 918 &
// 0xFF = 150.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return s;
}

struct Progress {
    // Shared, so the copy held by the callback keeps the vector alive even if a routine outlasts
    // this object.
    std::shared_ptr<std::vector<std::pair<std::int64_t, std::int64_t>>> calls =
        std::make_shared<std::vector<std::pair<std::int64_t, std::int64_t>>>();
    Network::ProgressCallback callback() {
        return [c = calls](std::int64_t done, std::int64_t total) { c->emplace_back(done, total); };
    }
};

TEST(DownloadFile, PausesAfterAChunkAndResumesFromTheFileLength) {
    const std::string content = pattern(4 * 1024 * 1024 + 123);
    FileServer server(content);
    testsupport::TempDir dir;
    const auto path = dir.path() / "sub" / "dir" / "file.bin";
    auto& net = freshNetwork();

    Progress first;
    net.DownloadFile(server.url(), path.string(), first.callback());
    // Some bytes must have arrived before Pause is set, or there would be no partial file to
    // resume; the 65 slowed slices leave time to stop midway.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !first.calls->empty(); }));
    net.Pause = true;
    testsupport::drain();
    const auto partial = static_cast<std::int64_t>(std::filesystem::file_size(path));
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, static_cast<std::int64_t>(content.size()));
    // The last report must match the bytes on disk, because the resume goes by the file length.
    EXPECT_EQ(first.calls->back().first, partial);
    EXPECT_EQ(readFile(path), content.substr(0, static_cast<std::size_t>(partial)));

    net.Pause = false;
    Progress second;
    net.DownloadFile(server.url(), path.string(), second.callback());
    ASSERT_TRUE(testsupport::pumpUntil([&] {
        return !second.calls->empty() &&
               second.calls->back().first == static_cast<std::int64_t>(content.size());
    }));
    testsupport::drain();
    EXPECT_EQ(readFile(path), content);
    EXPECT_EQ(server.gets, 2);
    ASSERT_EQ(server.ranges.size(), 2u);
    // The range ends at the size, one past the last byte index; HTTP has the server cut such an
    // end back to the last byte.
    EXPECT_EQ(server.ranges[0], "bytes=0-" + std::to_string(content.size()));
    EXPECT_EQ(server.ranges[1],
              "bytes=" + std::to_string(partial) + "-" + std::to_string(content.size()));
    // A resumed download reports positions in the whole file, not bytes fetched since the resume.
    for (const auto& [done, total] : *second.calls) {
        EXPECT_GT(done, partial);
        EXPECT_EQ(total, static_cast<std::int64_t>(content.size()));
    }

    // Complete already: one report, no GET.
    Progress third;
    net.DownloadFile(server.url(), path.string(), third.callback());
    testsupport::drain();
    EXPECT_EQ(
        *third.calls,
        (std::vector<std::pair<std::int64_t, std::int64_t>>{{content.size(), content.size()}}));
    EXPECT_EQ(server.gets, 2);
}

// The file already holds 1000 bytes, but the answer starts at byte 0. Appending it whole would
// leave 301000 bytes instead of 300000.
TEST(DownloadFile, AServerIgnoringTheRangeDoesNotDuplicateBytes) {
    const std::string content = pattern(300000);
    FileServer server(content, /*honourRange=*/false);
    testsupport::TempDir dir;
    const auto path = dir.path() / "file.bin";
    std::ofstream(path, std::ios::binary) << content.substr(0, 1000);
    auto& net = freshNetwork();
    Progress progress;
    net.DownloadFile(server.url(), path.string(), progress.callback());
    testsupport::drain();
    EXPECT_EQ(readFile(path), content);
}

TEST(DownloadFile, AnErrorPageOrAnotherRangeIsNeverAppended) {
    const std::string content = pattern(5000);
    struct Case {
        const char* what;
        int status;
        std::string contentRange;
    };
    const Case cases[] = {
        {"an error page", 503, ""},
        {"a range that starts elsewhere", 206, "bytes 0-4999/5000"},
        {"a partial answer without its range", 206, ""},
    };
    for (const Case& c : cases) {
        LoopbackServer server;
        server.http().Get("/file.bin", [&](const httplib::Request& req, httplib::Response& res) {
            if (req.method == "HEAD") {
                // HEAD gives the full 5000 bytes, so the 1000 on disk look incomplete and the
                // client goes on to the GET under test.
                res.set_content(content, "application/octet-stream");
                return;
            }
            // The answer exactly as given, whatever the request's range.
            const_cast<httplib::Request&>(req).ranges.clear();
            res.status = c.status;
            if (!c.contentRange.empty())
                res.set_header("Content-Range", c.contentRange);
            // Both 206 cases carry the whole content, so appending it would grow the file from
            // 1000 to 6000 bytes.
            res.set_content(c.status == 206 ? content : "<html>Service Unavailable</html>",
                            "text/html");
        });
        server.start();
        testsupport::TempDir dir;
        const auto path = dir.path() / "file.bin";
        std::ofstream(path, std::ios::binary) << content.substr(0, 1000);
        auto& net = freshNetwork();
        Progress progress;
        net.DownloadFile(server.base() + "file.bin", path.string(), progress.callback());
        testsupport::drain();
        EXPECT_TRUE(readFile(path) == content.substr(0, 1000)) << c.what << ": the file changed";
        EXPECT_TRUE(progress.calls->empty()) << c.what << ": reported progress";
    }
}

TEST(DownloadFile, FailuresEndTheRoutineWithoutACallback) {
    testsupport::TempDir dir;
    auto& net = freshNetwork();
    LoopbackServer noLength;
    noLength.http().Get("/nolength", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [](std::size_t, httplib::DataSink& sink) {
                                             sink.done();
                                             return true;
                                         });
    });
    noLength.start();
    const std::string urls[] = {
        noLength.base() + "missing",   // 404 on HEAD
        noLength.base() + "nolength",  // no Content-Length
        "http://127.0.0.1:" + std::to_string(testsupport::SilentSocket::refusedPort()) + "/f",
    };
    for (const auto& url : urls) {
        Progress progress;
        net.DownloadFile(url, (dir.path() / "f.bin").string(), progress.callback());
        testsupport::drain();
        EXPECT_TRUE(progress.calls->empty()) << url;
        // Silence alone could also mean a routine that is still waiting; a count of zero shows
        // that it ended.
        EXPECT_EQ(Network::host().RoutineCount(), 0u);
    }
}

}  // namespace
