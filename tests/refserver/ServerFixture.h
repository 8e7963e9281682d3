#pragma once

// A reference server on a free loopback port with a fresh database in a temp
// directory, a clock the test can move, and a client that sends requests
// signed the way the game does.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "RawHttp.h"
#include "TempDir.h"
#include "app/server/lib/ReferenceServer.h"
#include "game/server/ServerSettings.h"
#include "game/server/Signing.h"

namespace refserver::test {

struct Answer {
    int status = 0;                                  // HTTP status, 0 when the transfer failed
    std::string body;                                // raw body
    nlohmann::json json = nlohmann::json::object();  // the checked reply; empty unless signed
    ZorvelFW::Signing::ReplyStatus check = ZorvelFW::Signing::ReplyStatus::Empty;
};

class ServerFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStart = 1'766'448'000;  // 2025-12-23 00:00 UTC, a Tuesday

    void SetUp() override {
        auto loaded = ZorvelFW::ServerSettings::loadDefault();
        ASSERT_TRUE(loaded) << loaded.error().message;
        settings_ = loaded.value();
        startServer();
    }

    void TearDown() override { server_.reset(); }

    virtual void configure(ServerOptions&) {}
    // True: the server keeps the system clock (for the game's own client,
    // which signs with the real time).
    virtual bool realClock() const { return false; }

    void startServer() {
        server_.reset();
        ServerOptions options;
        options.settings = settings_;
        options.port = 0;
        options.database = dir_.path() / "data" / "server.db";
        options.staticDir = dir_.path() / "static";
        options.hashIterations = 2000;  // the format is what matters here, not the cost
        std::filesystem::create_directories(options.staticDir);
        // Tests make many requests at once from one address; the suites that
        // check the limits set them back.
        options.accountRate = options.redeemRate = options.writeRate = {1e6, 1e6};
        configure(options);
        Clock clock = realClock() ? Clock(systemClock) : Clock([this] { return now_.load(); });
        auto created = ReferenceServer::create(options, clock);
        ASSERT_TRUE(created) << created.error().message;
        server_ = std::move(created.value());
        auto port = server_->start();
        ASSERT_TRUE(port) << port.error().message;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port.value());
        client_->set_read_timeout(10, 0);
        client_->set_url_encode(false);  // send the query exactly as signed, as the game does
    }

    // The request time the client would send now.
    std::int64_t requestTime() const { return now_.load() + settings_.timeOffset; }

    // A request as the game signs it: the target (path and signed query),
    // the form body and the "time" the reply is signed for.
    struct Signed {
        std::string target;
        std::string body;
        std::int64_t time = 0;
    };
    Signed sign(const std::string& path, ZorvelFW::Form form,
                const std::vector<std::string>& bodyFields = {},
                std::optional<std::int64_t> time = std::nullopt) const {
        std::int64_t t = time.value_or(requestTime());
        form.emplace_back("time", std::to_string(t));
        std::string query = ZorvelFW::Signing::Form_to_Http(form, bodyFields, settings_.key);
        std::string body;
        for (const auto& [name, value] : form) {
            if (std::find(bodyFields.begin(), bodyFields.end(), name) == bodyFields.end())
                continue;
            if (!body.empty())
                body += '&';
            body += name + "=" + ZorvelFW::Signing::EscapeValue(value);
        }
        return {path + query, body, t};
    }

    // POSTs `path` ("/member/user.html?act=login") with `form` signed; fields
    // named in `bodyFields` travel in a form body instead of the query.
    Answer post(const std::string& path, ZorvelFW::Form form,
                const std::vector<std::string>& bodyFields = {},
                std::optional<std::int64_t> time = std::nullopt) {
        Signed s = sign(path, std::move(form), bodyFields, time);
        return postRaw(s.target, s.body, s.time);
    }

    // The same from another loopback address (127.0.0.2, ...).
    Answer postFrom(const std::string& from, const std::string& path, ZorvelFW::Form form,
                    const std::vector<std::string>& bodyFields = {}) {
        Signed s = sign(path, std::move(form), bodyFields);
        RawConnection connection(server_->port(), from);
        EXPECT_TRUE(connection.connected()) << from;
        connection.send(RawConnection::post(s.target, s.body));
        auto raw = connection.readUntilClosed(std::chrono::seconds(10));
        return raw ? checked(RawConnection::statusOf(*raw), RawConnection::bodyOf(*raw), s.time)
                   : Answer{};
    }

    // POSTs a URL as given; the reply is checked against `time`.
    Answer postRaw(const std::string& target, const std::string& body, std::int64_t time) {
        auto res = client_->Post(target.c_str(), body, "application/x-www-form-urlencoded");
        if (!res)
            return {};
        return checked(res->status, res->body, time);
    }

    Answer checked(int status, std::string body, std::int64_t time) const {
        Answer answer;
        answer.status = status;
        answer.body = std::move(body);
        if (status == 200) {
            auto reply = ZorvelFW::Signing::CheckReply(answer.body, time, settings_.key);
            answer.check = reply.status;
            if (reply.status == ZorvelFW::Signing::ReplyStatus::Ok)
                answer.json = reply.json;
        }
        return answer;
    }

    // The standard forms of the game's requests.
    Answer login(const std::string& name, const std::string& pass) {
        return post("/member/user.html?act=login", memberForm(name, pass, true));
    }
    Answer registerAccount(const std::string& name, const std::string& pass) {
        return post("/member/user.html?act=reg", memberForm(name, pass, false));
    }
    ZorvelFW::Form memberForm(const std::string& name, const std::string& pass, bool withLver) {
        ZorvelFW::Form form{{"apkname", "com.example.glintora"},
                            {"gamecode", "quillmoor"},
                            {"macode", name},
                            {"mname", name},
                            {"openid", name},
                            {"pass", pass},
                            {"sdk", "2"},
                            {"sub", "123"},
                            {"token", ""},
                            {"ver", "1.0.1"}};
        if (withLver)
            form.emplace_back("lver", ZorvelFW::Signing::md5(settings_.lverClient));
        return form;
    }
    Answer loginServer(const std::string& code, const std::string& name) {
        return post("/" + code + "/server.html?act=login&sip=127.0.0.1",
                    {{"apkname", "com.example.glintora"}, {"mname", name}, {"openid", "adid"}});
    }
    Answer load(const std::string& code, const std::string& name, const std::string& secret,
                const std::string& pwd) {
        return post("/" + code + "/data.html?act=load3&sip=127.0.0.1",
                    {{"mname", name}, {"pwd", pwd}, {"secret", secret}});
    }
    Answer save(const std::string& code, const std::string& name, const std::string& secret,
                const std::string& pwd, std::int64_t version, const std::string& blob) {
        return post("/" + code + "/data.html?act=save4&sip=127.0.0.1",
                    {{"gamedata_bag", ""},
                     {"gamedata_bag2", ""},
                     {"gamedata_data", blob},
                     {"gamedata_mer", ""},
                     {"gamedata_pid", "11"},
                     {"gamedata_pwd", pwd},
                     {"gamedata_savever", std::to_string(version)},
                     {"gamedata_skill", ""},
                     {"mname", name},
                     {"secret", secret}},
                    {"gamedata_data"});
    }
    // Registers and logs in `name` on the member server, then on game server `code`;
    // returns the secret.
    std::string enterGameServer(const std::string& code, const std::string& name,
                                const std::string& pass = "pw") {
        auto reg = registerAccount(name, pass);
        EXPECT_EQ(reg.json.value("code", 0), 1) << reg.body;
        auto in = login(name, pass);
        EXPECT_EQ(in.json.value("code", 0), 1) << in.body;
        auto role = loginServer(code, name);
        EXPECT_EQ(role.json.value("code", 0), 1) << role.body;
        userids_[name] = code + role.json.value("uid", "");
        return role.json.value("secret", "");
    }

    testsupport::TempDir dir_;
    ZorvelFW::ServerSettings settings_;
    std::atomic<std::int64_t> now_{kStart};
    std::unique_ptr<ReferenceServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::map<std::string, std::string> userids_;  // "s2" + uid of each role entered
};

}  // namespace refserver::test
