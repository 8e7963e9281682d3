/*
 * Runs the HTTP client against servers on the loopback address, so real sockets, timeouts and TLS
 * handshakes are exercised without outside network access. Requests are sent on a service, which
 * reports completions while the test pumps it with wait or poll. The first fixture covers methods,
 * bodies, failures, cancelling and chained requests; the second makes its own certificates and
 * checks which ones the client accepts. Each pumping loop has a deadline, so a stuck transfer
 * shows up as a failed expectation and not as a hang.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "LoopbackServer.h"
#include "TempDir.h"
#include "engine/net/WebRequestService.h"

namespace {

using engine::HttpMethod;
using engine::HttpRequest;
using engine::WebRequest;
using engine::WebRequestService;
using testsupport::LoopbackServer;

HttpRequest req(HttpMethod method, std::string url) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    return r;
}

// Sends one request and pumps the service until it is done or 15 seconds pass. On that deadline
// the unfinished handle is returned, so callers check its state. The counter is optional, and it
// must outlive the request because the callback keeps its address.
std::shared_ptr<WebRequest> run(WebRequestService& service, HttpRequest request,
                                int* completions = nullptr) {
    auto handle = service.send(std::move(request), [completions](WebRequest&) {
        if (completions != nullptr)
            ++*completions;
    });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!handle->isDone() && std::chrono::steady_clock::now() < end) {
        service.wait(std::chrono::milliseconds(5));
    }
    return handle;
}

class WebRequests : public ::testing::Test {
protected:
    void SetUp() override {
        server.http().Get("/data", [this](const httplib::Request&, httplib::Response& res) {
            // The server applies a Range header itself.
            res.set_content(payload, "application/octet-stream");
        });
        server.http().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json got = nlohmann::json::object();
            // httplib has already decoded the form body into params, so the reply shows what a
            // server understood, not the raw bytes sent.
            for (const auto& [k, v] : req.params)
                got[k] = v;
            got["content-type"] = req.get_header_value("Content-Type");
            res.set_content(got.dump(), "application/json");
        });
        // The routes are registered before the server starts to listen.
        server.start();
    }

    WebRequestService service;
    LoopbackServer server;
    // 100004 bytes in all, with "tail" at offsets 100000 to 100003, so a range near the end has
    // recognisable content.
    std::string payload = std::string(100000, 'x') + "tail";
};

TEST_F(WebRequests, HeadGetWithRangeAndPostFormBody) {
    auto head = run(service, req(HttpMethod::Head, server.base() + "data"));
    ASSERT_TRUE(head->succeeded()) << head->error();
    // A HEAD reply announces the full 100004 bytes but carries none of them, so the client must
    // not wait for a body.
    EXPECT_EQ(head->header("content-length"), std::to_string(payload.size()));
    EXPECT_TRUE(head->body().empty());

    HttpRequest get = req(HttpMethod::Get, server.base() + "data");
    // The end offset is one past the last byte, 100003, and the server cuts it back. Offsets 99998
    // to 100003 are two x's and "tail", six bytes.
    get.headers.emplace_back("Range", "bytes=99998-100004");
    auto ranged = run(service, get);
    ASSERT_TRUE(ranged->succeeded()) << ranged->error();
    EXPECT_EQ(ranged->status(), 206);
    EXPECT_EQ(ranged->body(), "xxtail");
    EXPECT_EQ(ranged->bytesReceived(), 6u);

    HttpRequest post = req(HttpMethod::Post, server.base() + "echo");
    // These values break if they are sent unescaped: a plus would be read as a space, and & or =
    // would split the field.
    post.form = {{"a", "x y+z&w=1"}, {"blob", "QUJD+/=="}, {"u", "日本"}};
    auto echoed = run(service, post);
    ASSERT_TRUE(echoed->succeeded()) << echoed->error();
    auto got = nlohmann::json::parse(echoed->body());
    EXPECT_EQ(got["a"], "x y+z&w=1");
    EXPECT_EQ(got["blob"], "QUJD+/==");
    EXPECT_EQ(got["u"], "日本");
    EXPECT_EQ(got["content-type"], "application/x-www-form-urlencoded");
}

TEST_F(WebRequests, FailuresCompleteOnceFromPoll) {
    int completions = 0;
    // An HTTP error status counts as done but not succeeded, and the status stays readable next to
    // the error text.
    auto missing = run(service, req(HttpMethod::Get, server.base() + "nothing"), &completions);
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->succeeded());
    EXPECT_EQ(missing->status(), 404);
    EXPECT_EQ(missing->error(), "HTTP 404");

    auto refused = run(
        service,
        req(HttpMethod::Get,
            "http://127.0.0.1:" + std::to_string(testsupport::SilentSocket::refusedPort()) + "/"),
        &completions);
    EXPECT_FALSE(refused->succeeded());
    EXPECT_FALSE(refused->error().empty());

    // A refused address is reported from poll, never from inside send.
    auto bad = service.send(req(HttpMethod::Get, "file:///etc/passwd"),
                            [&](WebRequest&) { ++completions; });
    // Two means that each earlier request completed exactly once and that the send just made has
    // not called back yet. The poll below delivers the third.
    EXPECT_EQ(completions, 2);
    service.poll();
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(bad->succeeded());
}

TEST_F(WebRequests, TimeOutAndCancel) {
    testsupport::SilentSocket silent;
    HttpRequest slow =
        req(HttpMethod::Post, "http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    // Far below the 15 seconds of run, so it is the request's own timeout that ends the wait.
    slow.timeout = std::chrono::milliseconds(300);
    // The request is passed as a copy, which leaves its url usable for the cancel case below.
    auto timedOut = run(service, slow);
    EXPECT_TRUE(timedOut->isDone());
    EXPECT_FALSE(timedOut->succeeded());
    EXPECT_NE(timedOut->error().find("timed out"), std::string::npos) << timedOut->error();

    int completions = 0;
    auto cancelled =
        service.send(req(HttpMethod::Post, slow.url), [&](WebRequest&) { ++completions; });
    // Gives the service one turn with the request, so the cancel does not come straight after the
    // send.
    service.poll();
    service.cancel(cancelled);
    EXPECT_EQ(service.activeCount(), 0u);
    // Pumps on for up to 100 ms to give a late completion the chance to show itself; a cancelled
    // request must not call back.
    for (int i = 0; i < 20; ++i)
        service.wait(std::chrono::milliseconds(5));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(cancelled->isCancelled());
}

TEST_F(WebRequests, CompletionMaySendTheNextRequest) {
    std::vector<long> statuses;
    // The callback hands itself to the next send, so it and the status list are captured by
    // reference and must outlive the loop below.
    std::function<void(WebRequest&)> next = [&](WebRequest& done) {
        // Recorded before the size test: after the first and second reply another request goes
        // out, and after the third none does.
        statuses.push_back(done.status());
        if (statuses.size() < 3)
            service.send(req(HttpMethod::Get, server.base() + "data"), next);
    };
    // The returned handle is dropped here and inside the callback, so the service itself has to
    // keep a request alive until it completes.
    service.send(req(HttpMethod::Get, server.base() + "data"), next);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (statuses.size() < 3 && std::chrono::steady_clock::now() < end) {
        service.wait(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200}));
}

// Certificates made for the test with the openssl command: a self-signed
// server certificate, a test CA, a server certificate it signed for
// 127.0.0.1, and one it signed for another host name.
class Certificates : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string d = dir.str();
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // Order matters: the CA has to exist before it can sign. A signed certificate takes three
        // steps, namely a request, a small file with its subject name, and the signing that reads
        // both.
        const std::string cmds[] = {
            "openssl req -x509 " + key + " -keyout " + d + "/self.key -out " + d +
                "/self.pem -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1",
            "openssl req -x509 " + key + " -keyout " + d + "/ca.key -out " + d +
                "/ca.pem -days 2 -subj /CN=GlintoraTestCA",
            "openssl req " + key + " -keyout " + d + "/good.key -out " + d +
                "/good.csr -subj /CN=127.0.0.1",
            "printf 'subjectAltName=IP:127.0.0.1\\n' > " + d + "/good.ext",
            "openssl x509 -req -in " + d + "/good.csr -CA " + d + "/ca.pem -CAkey " + d +
                "/ca.key -CAcreateserial -days 2 -extfile " + d + "/good.ext -out " + d +
                "/good.pem",
            "openssl req " + key + " -keyout " + d + "/other.key -out " + d +
                "/other.csr -subj /CN=other.example",
            "printf 'subjectAltName=DNS:other.example\\n' > " + d + "/other.ext",
            "openssl x509 -req -in " + d + "/other.csr -CA " + d + "/ca.pem -CAkey " + d +
                "/ca.key -CAcreateserial -days 2 -extfile " + d + "/other.ext -out " + d +
                "/other.pem",
        };
        for (const auto& cmd : cmds) {
            // The command's output is discarded, so the failing command itself is printed. A fatal
            // failure in SetUp also keeps the test body from running.
            ASSERT_EQ(std::system((cmd + " >/dev/null 2>&1").c_str()), 0) << cmd;
        }
    }

    std::shared_ptr<WebRequest> fetch(const std::string& cert, const std::string& key) {
        // The server lives only for this call, and run pumps the request before it goes out of
        // scope.
        LoopbackServer tls(dir.str() + "/" + cert, dir.str() + "/" + key);
        tls.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        tls.start();
        // Set before the request goes out. The test CA is the root that the server's chain is
        // checked against.
        service.setCaFile(dir.str() + "/ca.pem");
        return run(service, req(HttpMethod::Get, tls.base("https")));
    }

    testsupport::TempDir dir;
    WebRequestService service;
};

TEST_F(Certificates, OnlyAChainToATrustedRootWithTheRightNameIsAccepted) {
    auto trusted = fetch("good.pem", "good.key");
    EXPECT_TRUE(trusted->succeeded()) << trusted->error();
    EXPECT_EQ(trusted->body(), "hello");

    // The address in this certificate is right, so only the chain can be the reason for the
    // refusal.
    auto selfSigned = fetch("self.pem", "self.key");
    EXPECT_FALSE(selfSigned->succeeded());
    EXPECT_TRUE(selfSigned->body().empty());

    // The reverse case: the chain ends at the test CA, but the name belongs to another host. The
    // empty body shows that no content is handed over after a failed check.
    auto wrongName = fetch("other.pem", "other.key");
    EXPECT_FALSE(wrongName->succeeded());
    EXPECT_TRUE(wrongName->body().empty());
}

}  // namespace
