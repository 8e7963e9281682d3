/*
 * Checks how Network::Post behaves below the API calls: how often it tries, when it calls back and
 * what it makes of a reply body that fails a check. Failures come from a server answering with an
 * error status, a port that refuses connections and a socket that never answers. Where a single
 * callback is the rule, most tests keep pumping frames after the first so that a second would
 * show. The client also forwards log lines to the same server, so handlers that count or spoil
 * replies pick out their own path.
 */
#include <gtest/gtest.h>

#include <atomic>
#include "ProtocolServer.h"

#include "engine/core/Log.h"

namespace {

using nlohmann::json;
using testsupport::freshNetwork;
using testsupport::ProtocolServer;
using testsupport::pumpFor;
using testsupport::Replies;
using testsupport::SilentSocket;
using ZorvelFW::ErrorCode;
using ZorvelFW::Network;
using ZorvelFW::Signing;

// Error lines written to the engine log while it lives.
class ErrorLines {
public:
    ErrorLines() {
        // The listener holds this, so it must be gone before lines is destroyed; the destructor
        // body does that, as members die after it.
        id_ = engine::Log::addListener([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error)
                lines.push_back(e.message);
        });
    }
    ~ErrorLines() { engine::Log::removeListener(id_); }
    std::vector<std::string> lines;

private:
    engine::Log::ListenerId id_;
};

TEST(Transport, RetryingPostTriesSixTimesAndCallsBackOnceAgainstAFailingServer) {
    ProtocolServer server;
    // Written while the server answers and read by the test, hence atomic.
    std::atomic<int> attempts = 0;
    server.setHandler([&](const testsupport::SeenRequest& r) {
        if (r.path == "/fail")
            ++attempts;
        return std::string("HTTP:500");
    });
    auto& net = freshNetwork();
    Replies replies;
    // The 5 counts retries after the first try, so 1 + 5 = 6 requests reach /fail.
    net.Post(server.base() + "fail?&time=1", Network::RequestTime(), 5, std::nullopt,
             replies.callback());
    ASSERT_TRUE(replies.wait());
    pumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_FALSE(replies.got[0].first);
    EXPECT_EQ(replies.errorcode(), ErrorCode::NoNetwork);
    EXPECT_EQ(replies.error(), "您的网络不稳定");
    EXPECT_EQ(attempts, 6);
}

TEST(Transport, RefusedPortEndsWithOneNoNetworkCallback) {
    auto& net = freshNetwork();
    Replies replies;
    net.Post("http://127.0.0.1:" + std::to_string(SilentSocket::refusedPort()) + "/x", 1, 5,
             std::nullopt, replies.callback());
    ASSERT_TRUE(replies.wait());
    pumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_FALSE(replies.got[0].first);
    EXPECT_EQ(replies.errorcode(), ErrorCode::NoNetwork);
}

TEST(Transport, ServerThatNeverAnswersTimesOutEachOfSixAttempts) {
    SilentSocket silent;
    auto& net = freshNetwork();
    Replies replies;
    net.Post("http://127.0.0.1:" + std::to_string(silent.port()) + "/x", 1, 5, std::nullopt,
             replies.callback());
    // Six timeouts run one after another, so this wait gets its own limit of 20 seconds.
    ASSERT_TRUE(
        testsupport::pumpUntil([&] { return !replies.got.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(silent.connections(), 6);
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_EQ(replies.errorcode(), ErrorCode::NoNetwork);
}

TEST(Transport, RetryStopsAtTheFirstSuccess) {
    ProtocolServer server;
    std::atomic<int> calls = 0;
    server.setHandler([&](const testsupport::SeenRequest& r) {
        if (r.path != "/flaky")
            return std::string(R"({"code":1})");
        // Calls 1 and 2 get 503 and call 3 succeeds, so three of the five retries stay unused.
        return ++calls < 3 ? std::string("HTTP:503") : std::string(R"({"code":1})");
    });
    auto& net = freshNetwork();
    Replies replies;
    const auto t = Network::RequestTime();
    // t goes in twice: the server signs its reply for the time field in the query, and the client
    // checks the signature against the argument. Different values would make a good reply fail.
    net.Post(server.base() + "flaky?&time=" + std::to_string(t), t, 5, std::nullopt,
             replies.callback());
    ASSERT_TRUE(replies.wait());
    pumpFor(std::chrono::milliseconds(100));
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_TRUE(replies.got[0].first);
    EXPECT_EQ(*replies.got[0].second, json({{"code", 1}}));
    EXPECT_EQ(calls, 3);
}

TEST(Transport, VerifiedPostReportsFailedChecksAsSuccessWithoutAResult) {
    ProtocolServer server;
    auto& net = freshNetwork();
    const std::string okJson = R"({"code":1})";
    struct Case {
        std::string name;
        std::function<std::string(std::int64_t t)> body;
        // False where no callback is expected at all, as opposed to a callback without a result.
        bool called;
        std::optional<json> result;
        std::string logged;
    };
    const Case cases[] = {
        {"good",
         [&](std::int64_t t) { return Signing::SignReply(okJson, t, ZorvelFW::Config::Key); }, true,
         json{{"code", 1}}, ""},
        {"upper-case signature",
         [&](std::int64_t t) {
             // The signature compare is case-sensitive: the same digits in capitals count as a
             // mismatch.
             std::string s = Signing::ReplySignature(okJson, t, ZorvelFW::Config::Key);
             for (char& c : s)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return okJson + "|&&|" + s;
         },
         true, std::nullopt, "Http_to_JObject 校验失败"},
        {"wrong time",
         [&](std::int64_t t) { return Signing::SignReply(okJson, t - 1, ZorvelFW::Config::Key); },
         true, std::nullopt, "Http_to_JObject 校验失败"},
        {"two separators",
         [&](std::int64_t t) {
             // SignReply already adds one separator; the extra one makes three parts, which is
             // logged differently from a wrong signature.
             return Signing::SignReply(okJson, t, ZorvelFW::Config::Key) + "|&&|extra";
         },
         true, std::nullopt, "Http_to_JObject 错误"},
        {"empty", [](std::int64_t) { return std::string(); }, true, std::nullopt,
         "Http_to_JObject 结果为空"},
        {"bare array",
         [](std::int64_t t) {
             // The signature covers the text as sent, single quotes included. After the check an
             // array is wrapped as {"list": [...]}, so callers get an object.
             return Signing::SignReply(R"([{'code':'s1'}])", t, ZorvelFW::Config::Key);
         },
         true, json{{"list", json::array({json{{"code", "s1"}}})}}, ""},
        {"signed but not JSON",
         [](std::int64_t t) { return Signing::SignReply("{oops", t, ZorvelFW::Config::Key); },
         false, std::nullopt, "Http_to_JObject: the reply's JSON does not parse"},
    };
    for (const auto& c : cases) {
        // Only the request under test gets the bad answer; the log lines the
        // host forwards about it are answered normally.
        server.setHandler([&](const testsupport::SeenRequest& r) {
            if (r.path != "/check")
                return std::string(R"({"code":1})");
            // RAW keeps ProtocolServer from signing the body a second time.
            return "RAW:" + c.body(std::stoll(r.param("time")));
        });
        ErrorLines errors;
        Replies replies;
        const auto t = Network::RequestTime();
        net.Post(server.base() + "check?&time=" + std::to_string(t), t, 5, std::nullopt,
                 replies.callback());
        if (c.called) {
            ASSERT_TRUE(replies.wait()) << c.name;
            ASSERT_EQ(replies.got.size(), 1u) << c.name;
            EXPECT_TRUE(replies.got[0].first) << c.name;
            EXPECT_EQ(replies.got[0].second, c.result) << c.name;
        } else {
            // The signature holds but the text is not JSON, and then the callback is not made; the
            // log line is the sign of it.
            pumpFor(std::chrono::milliseconds(300));
            EXPECT_TRUE(replies.got.empty()) << c.name;
        }
        if (c.logged.empty()) {
            EXPECT_TRUE(errors.lines.empty()) << c.name;
        } else {
            // The whole list is compared, so a second error line for the same reply fails too.
            EXPECT_EQ(errors.lines, std::vector<std::string>{c.logged}) << c.name;
        }
    }
}

TEST(Transport, RawPostPassesBodyTextOrTheTransferError) {
    ProtocolServer server;
    server.setHandler([](const testsupport::SeenRequest& r) { return "RAW:got " + r.param("k"); });
    auto& net = freshNetwork();
    std::vector<std::pair<bool, std::string>> got;
    net.Post(server.base() + "raw", ZorvelFW::Form{{"k", "v w"}},
             [&](bool ok, const std::string& text) { got.emplace_back(ok, text); });
    net.Post("http://127.0.0.1:" + std::to_string(SilentSocket::refusedPort()) + "/", std::nullopt,
             [&](bool ok, const std::string& text) { got.emplace_back(ok, text); });
    ASSERT_TRUE(testsupport::pumpUntil([&] { return got.size() == 2; }));
    // The two transfers may finish in either order. false sorts before true, so got[0] is the
    // refused one.
    std::sort(got.begin(), got.end());
    EXPECT_FALSE(got[0].first);
    EXPECT_FALSE(got[0].second.empty());
    EXPECT_EQ(got[1], (std::pair<bool, std::string>{true, "got v w"}));
}

TEST(Transport, ErrorObjectsAndTheRequestClock) {
    EXPECT_EQ(Network::error_msg(ErrorCode::Busy, "x"), json({{"errorcode", -5}, {"error", "x"}}));
    EXPECT_EQ(Network::error_msg(ErrorCode::NoNetwork)["error"], "您的网络不稳定");
    freshNetwork();
    // The two clock reads may fall on either side of a second's change, so a difference of 1 is
    // allowed.
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_LE(std::abs(Network::GetCurTime() - now), 1);
    EXPECT_EQ(Network::RequestTime() - Network::GetCurTime(), ZorvelFW::Config::TimeOffset);
}

}  // namespace
