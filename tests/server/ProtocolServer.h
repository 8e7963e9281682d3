#pragma once

// A loopback server that speaks the signed protocol just enough for the
// client's tests: every POST is recorded and answered by a handler the test
// gives, its JSON signed for the request's "time" with the configured key.
// (The full reference server lives in app/server.)

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "game/server/Config.h"
#include "game/server/Network.h"
#include "game/server/ServerSettings.h"
#include "game/server/Signing.h"

namespace testsupport {

struct SeenRequest {
    std::string path;                                // e.g. "/member/user.html"
    std::string target;                              // path and raw query as sent
    std::string body;                                // raw body
    std::multimap<std::string, std::string> params;  // query and form fields, decoded
    std::string param(const std::string& name) const {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    }
    bool signatureValid() const {
        ZorvelFW::Form form;
        for (const auto& [k, v] : params) {
            bool unsigned_ = false;
            for (auto skip : ZorvelFW::Signing::kUnsignedQueryFields)
                unsigned_ |= (k == skip);
            if (!unsigned_)
                form.emplace_back(k, v);
        }
        return ZorvelFW::Signing::RequestSignature(form, ZorvelFW::Config::Key) == param("sign");
    }
};

class ProtocolServer {
public:
    // Returns the reply's JSON text (signed by the server), "RAW:" + a body
    // sent as it is, or "HTTP:" + a status code sent without a body.
    using Handler = std::function<std::string(const SeenRequest&)>;

    ProtocolServer() {
        server_.http().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            SeenRequest seen;
            seen.path = req.path;
            seen.target = req.target;
            seen.body = req.body;
            for (const auto& [k, v] : req.params)
                seen.params.emplace(k, v);
            Handler handler;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(seen);
                handler = handler_;
            }
            std::string json = handler ? handler(seen) : std::string(R"({"code":1})");
            if (json.starts_with("HTTP:")) {
                res.status = std::stoi(json.substr(5));
                return;
            }
            if (json.starts_with("RAW:")) {
                res.set_content(json.substr(4), "text/plain");
                return;
            }
            auto time = std::stoll(seen.param("time").empty() ? "0" : seen.param("time"));
            res.set_content(ZorvelFW::Signing::SignReply(json, time, ZorvelFW::Config::Key),
                            "text/plain");
        });
        server_.start();
        // Point the client at this server, with the shipped key and offset.
        auto settings = ZorvelFW::ServerSettings::loadDefault();
        if (!settings)
            std::abort();
        settings.value().rootsFromBase(server_.base());
        ZorvelFW::Config::Apply(settings.value());
    }

    void setHandler(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(handler);
    }
    std::vector<SeenRequest> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.size();
    }
    std::string base() const { return server_.base(); }
    LoopbackServer& loopback() { return server_; }

private:
    LoopbackServer server_;
    std::mutex mutex_;
    Handler handler_;
    std::vector<SeenRequest> seen_;
};

// Clears the client's account state between tests (the client is a singleton).
inline ZorvelFW::Network& freshNetwork() {
    auto& net = ZorvelFW::Network::instance();
    net.Pause = false;
    net.Timeout = 1;
    net.token.clear();
    net.userdata = {};
    net.server_list.reset();
    net.cursertime = net.day_end = net.day_end_last = net.week_end = net.week_end_last = 0;
    net.verlist = nlohmann::json::array();
    ZorvelFW::ServerConfig::cur_serverurl.clear();
    return net;
}

// Runs frames until no transfer and no host routine is left (bounded), so
// that nothing a test started completes during the next one.
inline void drain() {
    pumpUntil(
        [] {
            return engine::WebRequestService::instance().activeCount() == 0 &&
                   ZorvelFW::Network::host().RoutineCount() == 0;
        },
        std::chrono::seconds(20));
}

// Collects callbacks of (ok, result). The callbacks share the list, so a late
// one after the test is harmless.
struct Replies {
    using Got = std::vector<std::pair<bool, std::optional<nlohmann::json>>>;
    std::shared_ptr<Got> shared = std::make_shared<Got>();
    Got& got = *shared;
    ZorvelFW::Network::Callback callback() {
        return [list = shared](bool ok, const std::optional<nlohmann::json>& r) {
            list->emplace_back(ok, r);
        };
    }
    bool wait(std::size_t n = 1) {
        return pumpUntil([&] { return got.size() >= n; });
    }
    int errorcode(std::size_t i = 0) const { return got.at(i).second->at("errorcode").get<int>(); }
    std::string error(std::size_t i = 0) const {
        return got.at(i).second->at("error").get<std::string>();
    }
};

}  // namespace testsupport
