// The game's own client behind a network that delivers requests but delays
// their answers past the client's one-second time-out, so the client sends
// each request again: the server must answer the copy as it answered the
// first, not as a second, different request.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DelayingProxy.h"
#include "ServerFixture.h"
#include "engine/net/WebRequestService.h"
#include "game/server/Config.h"
#include "game/server/Network.h"
#include "game/server/PlayerDataJson.h"
#include "game/server/ZvlFW.h"

namespace refserver::test {
namespace {

using ZorvelFW::Network;
using Json = nlohmann::json;

// Puts a DelayingProxy between the game's Network singleton and the fixture's server, then plays
// one session through it. Requests are started by run, which pumps the web request service and the
// host until the callback fires. The steps build on each other: register, pick a server, load,
// save, redeem a code and place an order. For each delayed request the test checks both that two
// copies passed the proxy and that the client was told of a success.
class ResendTest : public ServerFixture {
protected:
    // The client's time-outs and the proxy's holds pass in real time, so the server is asked to
    // follow the real clock as well.
    bool realClock() const override { return true; }

    void SetUp() override {
        // Has to come first, because the proxy needs the port of the running server and the client
        // settings are copied from settings_.
        ServerFixture::SetUp();
        // Only targets containing one of these parts are held back. Logging in, listing servers
        // and loading pass straight through.
        proxy_ = std::make_unique<DelayingProxy>(
            server_->port(),
            std::vector<std::string>{"act=reg", "act=save4", "act=use3", "act=add"});
        Network& net = Network::instance();
        ZorvelFW::ServerSettings pointed = settings_;
        pointed.rootsFromBase("http://127.0.0.1:" + std::to_string(proxy_->port()) + "/");
        ZorvelFW::Config::Apply(pointed);
        // Network is a singleton, so a player or server list left by an earlier test would
        // otherwise carry over into this one.
        net.userdata = {};
        net.server_list.reset();
    }
    void TearDown() override {
        // The proxy goes before the server because its destructor joins the threads that still
        // relay to that server.
        proxy_.reset();
        ServerFixture::TearDown();
    }

    struct Outcome {
        // Tells a callback that reported failure from one that never came, as `ok` is false in
        // both cases.
        bool called = false;
        bool ok = false;
        std::optional<Json> ret;
    };
    Outcome run(const std::function<void(Network::Callback)>& request) {
        Outcome out;
        request([&out](bool ok, const std::optional<Json>& ret) { out = {true, ok, ret}; });
        // Twenty seconds outlast the proxy's ten-second hold, so a request that is never sent
        // again still gets its answer and fails on the copy count instead.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!out.called && std::chrono::steady_clock::now() < until) {
            engine::WebRequestService::instance().poll();
            Network::host().Update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(out.called) << "no callback";
        return out;
    }
    static int code(const Outcome& o) { return o.ret ? o.ret->value("code", 0) : 0; }

    std::unique_ptr<DelayingProxy> proxy_;
};

TEST_F(ResendTest, ResentRequestsGetTheAnswerOfTheCopyThatArrived) {
    Network& net = Network::instance();
    ASSERT_TRUE(server_->content().addGiftCode("WELCOME", "tips:3", 5));

    auto login = run([&](auto cb) { net.Login("unlucky", "pw", cb); });
    ASSERT_EQ(code(login), -1) << "a new player";
    auto reg = run([&](auto cb) { net.Register("unlucky", "pw", cb); });
    // Two means the held copy and one resend. The proxy holds only the first copy, so the second
    // is answered at once and no third is needed.
    EXPECT_EQ(proxy_->copies("act=reg"), 2) << "the registration was sent twice";
    EXPECT_EQ(code(reg), 1) << "the resend of a stored registration is still a success";

    ASSERT_TRUE(run([&](auto cb) { net.GetServerList(cb); }).ok);
    ASSERT_TRUE(run([&](auto cb) { net.Login_Server("s2", cb); }).ok);
    bool loaded = false;
    // LoadData calls back with three arguments, which does not fit the Callback type that run
    // passes on, so the wait is written out here.
    net.LoadData<glintora::PlayerData>(
        [&](bool, const std::optional<Json>&, const std::optional<glintora::PlayerData>&) {
            loaded = true;
        });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!loaded && std::chrono::steady_clock::now() < until) {
        engine::WebRequestService::instance().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(loaded);

    glintora::PlayerData record;
    auto saved = run([&](auto cb) { net.SaveData(record, cb); });
    EXPECT_EQ(proxy_->copies("act=save4"), 2);
    EXPECT_TRUE(saved.ok) << "not \"logged in on another device\": "
                          << (saved.ret ? saved.ret->dump() : "");

    // The first copy already spends the code, so a resend handled as a new request would find it
    // used up.
    auto gift = run([&](auto cb) { net.LibaoCard("WELCOME", cb); });
    EXPECT_EQ(proxy_->copies("act=use3"), 2);
    EXPECT_TRUE(gift.ok) << "the reward of the spent code reaches the player: "
                         << (gift.ret ? gift.ret->dump() : "");

    Network::Order order;
    order.order = "ORD-77";
    auto placed = run([&](auto cb) { net.NewPayOrder(order, cb); });
    EXPECT_EQ(proxy_->copies("act=add"), 2);
    EXPECT_TRUE(placed.ok) << (placed.ret ? placed.ret->dump() : "");
}

}  // namespace
}  // namespace refserver::test
