// The static file route that resumable downloads use: HEAD with the length,
// GET with a range (also the client's "bytes=<have>-<total>", one past the
// end), and nothing outside the static directory.

#include <gtest/gtest.h>

#include <fstream>

#include "ServerFixture.h"

namespace refserver::test {
namespace {

// Puts a 300,000-byte file under the static directory and a second file just outside it, then
// requests both kinds of path through the inherited client and checks status, headers and body.
// The requests are plain and unsigned, so the signing helpers of the base fixture play no part.
// Each test gets its own server and temp directory, so a link made in one is not seen by another.
class StaticFilesTest : public ServerFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the static directory and starts the server, so the files
        // below appear while the server is already running.
        ServerFixture::SetUp();
        content_.resize(300'000);
        for (std::size_t i = 0; i < content_.size(); ++i) {
            // 251 is prime, so the bytes repeat only every 251 positions (0, 138, 25, ...) and a
            // slice read from a slightly wrong offset does not match.
            content_[i] = static_cast<char>((i * 7919) % 251);
        }
        std::filesystem::create_directories(dir_.path() / "static" / "bundles");
        // The temporary stream closes at the end of the statement, so the data is written out
        // before any request.
        std::ofstream(dir_.path() / "static" / "bundles" / "level.bin", std::ios::binary)
            << content_;
        std::ofstream(dir_.path() / "secret.txt") << "outside";
    }

    std::string content_;
};

TEST_F(StaticFilesTest, HeadGivesTheLengthWithoutABody) {
    auto head = client_->Head("/static/bundles/level.bin");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), "300000");
    EXPECT_TRUE(head->body.empty());
}

TEST_F(StaticFilesTest, RangesAreServedAndClampedToTheFile) {
    struct Case {
        std::string range;
        int status;
        std::size_t first, length;
    };
    const Case cases[] = {
        {"", 200, 0, 300'000},
        {"bytes=0-99", 206, 0, 100},
        {"bytes=120000-300000", 206, 120'000, 180'000},  // the client's form, end one past
        {"bytes=299999-300000", 206, 299'999, 1},
        {"bytes=250000-", 206, 250'000, 50'000},
        {"bytes=-10", 206, 299'990, 10},
        {"bytes=0-1,5-6", 200, 0, 300'000},  // several ranges: the whole file
        // Ranges that mean nothing are ignored, as if none had been sent.
        {"bytes=5-2", 200, 0, 300'000},
        {"bytes=abc", 200, 0, 300'000},
        {"pages=1-2", 200, 0, 300'000},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        if (!c.range.empty())
            headers.emplace("Range", c.range);
        auto res = client_->Get("/static/bundles/level.bin", headers);
        ASSERT_TRUE(res) << c.range;
        EXPECT_EQ(res->status, c.status) << c.range;
        EXPECT_EQ(res->body.size(), c.length) << c.range;
        EXPECT_TRUE(res->body == content_.substr(c.first, c.length)) << c.range;
        if (c.status == 206) {
            // The end in Content-Range is inclusive: 120000 + 180000 - 1 gives 299999.
            EXPECT_EQ(res->get_header_value("Content-Range"),
                      "bytes " + std::to_string(c.first) + "-" +
                          std::to_string(c.first + c.length - 1) + "/300000")
                << c.range;
        }
    }
    // The last byte is at 299999, so a start of 300000 has nothing to clamp to and gets 416 with
    // the size alone.
    auto beyond = client_->Get("/static/bundles/level.bin", {{"Range", "bytes=300000-300000"}});
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->status, 416);
    EXPECT_EQ(beyond->get_header_value("Content-Range"), "bytes */300000");
}

TEST_F(StaticFilesTest, NothingOutsideTheStaticDirectoryIsServed) {
    // The link's own path holds no "..", so only resolving its target shows that it leaves the
    // directory.
    std::filesystem::create_symlink(dir_.path() / "secret.txt",
                                    dir_.path() / "static" / "link.txt");
    for (const char* path : {"/static/../secret.txt", "/static/%2e%2e/secret.txt",
                             "/static/bundles/%2E%2E/%2E%2E/secret.txt", "/static/link.txt",
                             "/static/bundles", "/static/missing.bin", "/static/"}) {
        auto res = client_->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_NE(res->status, 200) << path;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
    }
}

}  // namespace
}  // namespace refserver::test
