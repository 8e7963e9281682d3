// The two reachability probes against local TLS servers standing in for the
// public sites of the settings.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "LoopbackServer.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequestService.h"
#include "engine/testing/SceneHarness.h"
#include "game/shell/ProbeSites.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIManager.h"

namespace {

using glintora::ProbeSites;
using glintora::UIManager;
using testsupport::LoopbackServer;

class Probes : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setConsoleLevel(std::nullopt);
        glintora::RegisterShellComponents();
        const std::string d = dir.str();
        // One self-signed certificate for 127.0.0.1, trusted as its own root.
        const std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
            d + "/site.key -out " + d +
            "/site.pem -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
            ">/dev/null 2>&1";
        // The command's output is thrown away, so a missing openssl or a rejected option shows
        // only as a non-zero status here. The address is listed under subjectAltName because the
        // sites are reached by IP, and -nodes leaves the key without a passphrase that nobody
        // could type.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // Without this the handshake with a self-signed site would fail, and the cases that expect
        // true would get false.
        engine::WebRequestService::instance().setCaFile(d + "/site.pem");
        harness = std::make_unique<engine::SceneHarness>();
        manager = &harness->scene().createObject("MainCanvas").addComponent<UIManager>();
        harness->step();
    }
    void TearDown() override {
        harness.reset();
        engine::WebRequestService::instance().setCaFile("");
        ProbeSites::Set(ProbeSites{});
    }

    // A TLS site answering `status` to GET and POST.
    std::unique_ptr<LoopbackServer> Site(int status) {
        auto site =
            std::make_unique<LoopbackServer>(dir.str() + "/site.pem", dir.str() + "/site.key");
        auto answer = [status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content("ok", "text/plain");
        };
        site->http().Get("/", answer);
        site->http().Post("/", answer);
        site->start();
        return site;
    }
    static std::string Refused() {
        return "https://127.0.0.1:" + std::to_string(testsupport::SilentSocket::refusedPort()) +
               "/";
    }
    void Point(const std::string& worldwide, const std::string& mainland) {
        ProbeSites sites;
        sites.worldwide = worldwide;
        sites.mainland = mainland;
        // Well inside the 10 seconds that Until waits: even two probes one after the other, each
        // running into its timeout, need about 4.
        sites.timeoutSeconds = 2;
        ProbeSites::Set(sites);
    }
    // Frames until `n` answers have come, then half a second more for any
    // answer that should not come.
    template <class Pred>
    bool Until(Pred done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            harness->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Thirty more frames with 5 ms sleeps, at least 150 ms in all, give a surplus answer time
        // to arrive before the callers compare their lists.
        for (int i = 0; i < 30; ++i) {
            harness->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::SceneHarness> harness;
    UIManager* manager = nullptr;
};

TEST_F(Probes, AProbeIsTrueExactlyForA200FromItsSite) {
    auto ok = Site(200);
    auto missing = Site(404);
    struct Case {
        std::string url;
        bool expected;
    };
    // One case for each way to fail: a wrong status, a refused connection, and plain HTTP sent to
    // a port that speaks TLS.
    const Case cases[] = {{ok->base("https"), true},
                          {missing->base("https"), false},
                          {Refused(), false},
                          {ok->base("http"), false}};  // TLS only answers TLS
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Both settings get the same address, so one expected value holds for both checks.
        Point(c.url, c.url);
        // Lists and not single flags, so that a second call shows: {true, true} is not equal to
        // {true}.
        std::vector<bool> worldwide, mainland;
        manager->CheckInternetConnection([&](bool r) { worldwide.push_back(r); });
        manager->CheckInternetConnectionBD([&](bool r) { mainland.push_back(r); });
        ASSERT_TRUE(Until([&] { return !worldwide.empty() && !mainland.empty(); }));
        EXPECT_EQ(worldwide, std::vector<bool>{c.expected});
        EXPECT_EQ(mainland, std::vector<bool>{c.expected});
    }
}

TEST_F(Probes, TheMainlandSiteIsAskedOnlyWhenTheWorldwideOneFails) {
    auto ok = Site(200);
    std::vector<bool> answers;
    // With the worldwide site refusing, a true can only have come from the mainland one.
    Point(Refused(), ok->base("https"));
    manager->CheckInternetConnectState([&](bool r) { answers.push_back(r); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});

    // The old answer has to go, or the next wait would end at once on it.
    answers.clear();
    Point(Refused(), Refused());
    manager->CheckInternetConnectState([&](bool r) { answers.push_back(r); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Probes, BothSitesAtOnceAnswerOnceTrueOnTheFirstSuccessFalseWhenBothFail) {
    auto ok = Site(200);
    // In the first case the refused site may well answer before the other, and that failure must
    // not be reported as false. In the second both succeed, yet only one true may come. Only when
    // neither succeeds is the answer false.
    const std::pair<std::pair<std::string, std::string>, bool> cases[] = {
        {{Refused(), ok->base("https")}, true},
        {{ok->base("https"), ok->base("https")}, true},
        {{Refused(), Refused()}, false},
    };
    for (const auto& [sites, expected] : cases) {
        SCOPED_TRACE(sites.first + " " + sites.second);
        Point(sites.first, sites.second);
        std::vector<bool> answers;
        manager->CheckInternetConnectionState([&](bool r) { answers.push_back(r); });
        ASSERT_TRUE(Until([&] { return !answers.empty(); }));
        EXPECT_EQ(answers, std::vector<bool>{expected}) << "called exactly once";
    }
}

TEST(ProbeSettings, TheShippedSettingsNameTwoSitesAndMalformedOnesAreErrors) {
    // Reads the settings with Load and leaves the sites in force alone, so this test needs neither
    // the fixture nor its certificate.
    auto shipped = ProbeSites::Load();
    ASSERT_TRUE(shipped) << shipped.error().message;
    EXPECT_EQ(shipped.value().worldwide.rfind("https://", 0), 0u);
    EXPECT_EQ(shipped.value().mainland.rfind("https://", 0), 0u);
    // Two equal addresses would make the second probe a repeat of the first and no fallback.
    EXPECT_NE(shipped.value().worldwide, shipped.value().mainland);
    EXPECT_EQ(shipped.value().timeoutSeconds, 2);
}

}  // namespace
