#pragma once

// The reference server: member, game ("s1", "s2", ...), API and order servers
// and the static file server in one HTTP process. Routes are derived from the
// server roots of the settings shared with the client, so the two always
// agree on paths. Every request is verified (RequestVerifier) before a
// handler runs; replies are signed for the request's "time".

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/server/lib/AccountStore.h"
#include "app/server/lib/ApiService.h"
#include "app/server/lib/BodyBudget.h"
#include "app/server/lib/ContentStore.h"
#include "app/server/lib/Database.h"
#include "app/server/lib/GameService.h"
#include "app/server/lib/GuardedHttpServer.h"
#include "app/server/lib/MemberService.h"
#include "app/server/lib/OrderService.h"
#include "app/server/lib/RankingStore.h"
#include "app/server/lib/RequestVerifier.h"
#include "app/server/lib/ResendCache.h"
#include "app/server/lib/RoleStore.h"
#include "app/server/lib/ServerOptions.h"
#include "app/server/lib/StaticFiles.h"
#include "engine/core/Result.h"

namespace refserver {

class ReferenceServer {
public:
    // Opens the database and prepares the routes; nothing listens yet.
    static engine::Result<std::unique_ptr<ReferenceServer>> create(ServerOptions options,
                                                                   Clock clock = systemClock);
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    // Binds options.bind:options.port (port 0 picks a free one) and returns the port.
    engine::Result<int> bind();
    // Serves on the calling thread until stop().
    void run();
    // bind() and run() on a thread of its own; returns once it accepts connections.
    engine::Result<int> start();
    void stop();

    int port() const { return port_; }
    // "http://<bind>:<port>/": a base the client's settings can be pointed at.
    std::string baseUrl() const;
    ContentStore& content() { return content_; }
    // Connections being served at this moment.
    std::size_t openConnections() const { return http_.openConnections(); }
    const ServerOptions& options() const { return options_; }

    // The JSON text of a reply as sent: every '&' written as "\u0026", so no
    // value (a nickname, a mail text) can contain the reply separator "|&&|".
    static std::string replyJson(const nlohmann::json& body);

    ReferenceServer(ServerOptions options, Clock clock, std::unique_ptr<Database> db);

private:
    void handle(const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& reader, const std::string& page,
                const std::string& serverCode,
                const std::function<ServiceReply(const std::string&, const SignedRequest&)>& call);
    engine::Status addRoutes();

    ServerOptions options_;
    Clock clock_;
    std::unique_ptr<Database> db_;
    AccountStore accounts_;
    RoleStore roles_;
    RankingStore rankings_;
    ContentStore content_;
    RequestVerifier verifier_;
    MemberService member_;
    GameService game_;
    ApiService api_;
    OrderService order_;
    StaticFiles static_;
    ResendCache resends_;
    BodyBudget bodies_;
    GuardedHttpServer http_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    int port_ = 0;
};

}  // namespace refserver
