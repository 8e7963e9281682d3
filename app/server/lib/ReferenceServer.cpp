/*
 * Turns the configured server roots into HTTP routes and takes signed form posts through one
 * sequence of checks. create() validates the options, opens the database and adds the routes; then
 * bind() and run(), or start() alone, serve until stop(). A POST route reads the page and
 * game-server code from the path and calls handle(), which reads and verifies the body, consults
 * the resend cache, calls the service and signs its reply. Static downloads skip that sequence and
 * go straight to StaticFiles. The stores all work on the one database owned here.
 */
#include "app/server/lib/ReferenceServer.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "game/server/Signing.h"

namespace refserver {
namespace {

constexpr std::size_t kMaxPayload = 8 * 1024 * 1024;
// The slowest body upload given time of its own beyond the head's time-out.
constexpr std::size_t kMinBodyRate = 32 * 1024;  // bytes per second
constexpr int kListenBacklog = 1024;

// The path of a root URL ("http://host:port/member/" -> "/member/").
engine::Result<std::string> rootPath(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return engine::makeError("not a URL: " + url);
    auto slash = url.find('/', scheme + 3);
    if (slash == std::string::npos)
        return std::string("/");
    return url.substr(slash);
}

// Lets a configured root stand inside a route pattern as literal text: "/v1.0/" becomes
// "\/v1\.0\/", so its dot does not match other characters.
std::string regexEscape(const std::string& text) {
    static const std::string special = R"(\^$.|?*+()[]{}/)";
    std::string out;
    for (char c : text) {
        if (special.find(c) != std::string::npos)
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

bool isFormBody(const httplib::Request& req) {
    // Compares the start only, so a value with parameters after it, such as "; charset=UTF-8", is
    // accepted too.
    return req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

}  // namespace

engine::Result<std::unique_ptr<ReferenceServer>> ReferenceServer::create(ServerOptions options,
                                                                         Clock clock) {
    // The checks on plain options come first, so a bad configuration fails before a database is
    // opened.
    if (options.servers.empty())
        return engine::makeError("no game servers configured");
    if (auto s = options.settings.validate(); !s)
        return s.error();
    auto db = Database::open(options.database);
    if (!db)
        return db.error();
    auto server = std::make_unique<ReferenceServer>(std::move(options), std::move(clock),
                                                    std::move(db.value()));
    // Routes are added after construction because a constructor could not return the Status that a
    // bad root URL produces.
    if (auto s = server->addRoutes(); !s)
        return s.error();
    return server;
}

// Members are initialised in the order the class declares them, not the order written here.
// options_, clock_ and db_ must stay declared first: the stores take *db_ and the services read
// options_ and clock_. The parameters have been moved from by then, so later initialisers must use
// the members.
ReferenceServer::ReferenceServer(ServerOptions options, Clock clock, std::unique_ptr<Database> db)
    : options_(std::move(options)),
      clock_(std::move(clock)),
      db_(std::move(db)),
      accounts_(*db_),
      roles_(*db_),
      rankings_(*db_),
      content_(*db_),
      verifier_(options_.settings.key, options_.settings.timeOffset, options_.timeWindow, clock_),
      member_(accounts_, PasswordHasher(options_.hashIterations), options_.settings.lverClient,
              options_.servers, options_.bind, options_.accountRate, options_.accountFailures,
              clock_),
      game_(accounts_, roles_, rankings_, options_.loginWindow, options_.maxSaveVersionStep,
            clock_),
      api_(content_, roles_, options_.redeemRate, options_.writeRate, options_.accountFailures,
           clock_),
      order_(content_, options_.writeRate, clock_),
      static_(options_.staticDir),
      resends_(options_.resendBudget),
      bodies_(options_.bodyBudget),
      http_(options_.connections) {}

ReferenceServer::~ReferenceServer() {
    // Joins the serving thread before the members its handlers use are destroyed. Destroying a
    // std::thread that is still joinable would also end the process.
    stop();
}

std::string ReferenceServer::replyJson(const nlohmann::json& body) {
    // The replace handler turns invalid UTF-8 into U+FFFD. With the default handler dump() would
    // throw, and one bad stored string would cost the client the whole reply.
    std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size());
    // '&' occurs only inside JSON strings, where "\u0026" means the same.
    for (char c : text) {
        if (c == '&') {
            out += "\\u0026";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Answers one POST. The order is the point: size and budget before memory is used, the signature
// before any field is acted on, and the resend cache before the service, so that a repeated
// request does not apply its change twice. Refusals are unsigned plain text; only a 200 from the
// service is signed.
void ReferenceServer::handle(
    const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
    const std::string& page, const std::string& serverCode,
    const std::function<ServiceReply(const std::string&, const SignedRequest&)>& call) {
    auto plain = [&res](int status, const char* text) {
        res.status = status;
        res.set_content(text, "text/plain");
    };
    std::string query;
    // Taken undecoded from the request target, since verify() does its own decoding.
    if (auto q = req.target.find('?'); q != std::string::npos)
        query = req.target.substr(q + 1);
    // The body is read here rather than by the library, which limits form
    // bodies to 8 KB: a cloud save is larger. Its size is checked before a
    // byte is read, and every body in flight counts against one budget.
    std::size_t announced = 0;
    if (req.has_header("Content-Length")) {
        const std::string length = req.get_header_value("Content-Length");
        auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), announced);
        // The whole text must be a number: "12x" leaves end short of the text's end, "-1" does not
        // parse as an unsigned type, and a value too big for size_t sets ec. These are refused
        // just like a length over the limit.
        if (ec != std::errc() || end != length.data() + length.size() || announced > kMaxPayload) {
            plain(413, "body too large");
            return;
        }
    }
    BodyBudget::Share share(bodies_);
    // Claims the announced size before body.reserve() below allocates it.
    if (!share.growTo(announced)) {
        engine::Log::warning("server: busy, refused a body of " + std::to_string(announced) +
                             " bytes");
        plain(503, "busy, try again");
        return;
    }
    // A body announced as 1 MiB gets 1048576 * 1000 / 32768 = 32000 ms on top of the head's
    // time-out.
    GuardedHttpServer::allowTime(options_.connections.headerTimeout +
                                 std::chrono::milliseconds(announced * 1000 / kMinBodyRate));
    std::string body;
    body.reserve(announced);
    bool tooLarge = false, overBudget = false;
    bool complete = reader([&](const char* data, std::size_t length) {
        // Checked again for each piece, because a chunked body has no Content-Length and arrives
        // here with announced still 0.
        if (body.size() + length > kMaxPayload) {
            tooLarge = true;
            return false;
        }
        if (!share.growTo(body.size() + length)) {
            overBudget = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // Returning false from the callback also makes the reader report failure, so both flags must
    // be looked at before `complete`; otherwise these cases would be answered as an incomplete
    // body.
    if (tooLarge) {
        plain(413, "body too large");
        return;
    }
    if (overBudget) {
        plain(503, "busy, try again");
        return;
    }
    if (!complete || body.size() < announced) {
        // The body never fully arrived: nothing is handled for a partial request.
        plain(400, "incomplete body");
        return;
    }
    // An empty body needs no content type: all fields may come in the query.
    if (!body.empty() && !isFormBody(req)) {
        plain(415, "form body expected");
        return;
    }
    auto request = verifier_.verify(query, body);
    // Swapping with a temporary gives the memory back now, which clear() need not do, so a large
    // body is not held while the service runs.
    std::string().swap(body);  // the fields hold their own copies now
    if (!request) {
        // The reason goes to the log only; the client gets the same text for every refusal by the
        // verifier.
        engine::Log::warning("server: refused " + req.path + ": " + request.error().message);
        plain(403, "request refused");
        return;
    }
    SignedRequest& signedRequest = request.value();
    // These two come from the route and the connection, not from the form, so they are set after
    // verify(). The code is empty outside the game routes.
    signedRequest.serverCode = serverCode;
    signedRequest.remoteAddress = req.remote_addr;

    // An identical resend gets the first copy's answer. Kept until the
    // request's "time" leaves the window, after which the copy is refused.
    const std::string key = ResendCache::keyOf(req.path, signedRequest);
    // The first second at which verify() refuses the request. With time 1000, offset 0 and window
    // 300, clock 1300 is still accepted and 1301 is not; this gives 1301.
    const std::int64_t expiresAt =
        signedRequest.time - options_.settings.timeOffset + options_.timeWindow + 1;
    // When nothing comes back, this request goes on to the service and has to settle the key
    // itself: abandon() if the call throws, fails or changes nothing, finish() if it changed
    // state.
    if (auto earlier = resends_.begin(key, expiresAt, clock_())) {
        if (earlier->empty()) {
            plain(503, "busy, try again");
            return;
        }
        res.set_content(*earlier, "text/plain; charset=utf-8");
        return;
    }
    ServiceReply reply;
    try {
        reply = call(page, signedRequest);
    } catch (...) {
        resends_.abandon(key);
        // Rethrown to reach the exception handler set in addRoutes(), which logs the path and
        // answers 500.
        throw;
    }
    if (reply.status != 200) {
        resends_.abandon(key);
        if (reply.status >= 500)
            engine::Log::error("server: " + req.path + ": " + reply.error);
        res.status = reply.status;
        res.set_content(reply.error, "text/plain");
        return;
    }
    std::string answer = ZorvelFW::Signing::SignReply(replyJson(reply.body), signedRequest.time,
                                                      options_.settings.key);
    // A large answer (a cloud download) gets time of its own to go out.
    GuardedHttpServer::allowTime(options_.connections.headerTimeout +
                                 std::chrono::milliseconds(answer.size() * 1000 / kMinBodyRate));
    // Only an answer to a change is kept. A request that changed nothing can simply run again when
    // resent.
    if (reply.changedState) {
        resends_.finish(key, answer);
    } else {
        resends_.abandon(key);
    }
    // The move empties `answer`, so this has to stay after finish(), which still needs the text.
    res.set_content(std::move(answer), "text/plain; charset=utf-8");
}

engine::Status ReferenceServer::addRoutes() {
    const ZorvelFW::ServerSettings& s = options_.settings;
    auto member = rootPath(s.mainUrl);
    auto online = rootPath(s.onlineUrl);
    auto game = rootPath(s.serverUrl);
    auto order = rootPath(s.orderUrl);
    auto files = rootPath(s.staticUrl);
    // Checks all five roots at once, before value() is used on any of them below.
    for (auto* r : {&member, &online, &game, &order, &files}) {
        if (!*r)
            return r->error();
    }
    // The client picks a game server by replacing the root's first "s1"; this
    // server reads the code back from the same place in the path.
    auto s1 = game.value().find("s1");
    if (s1 == std::string::npos ||
        s.serverUrl.find("s1") != s.serverUrl.size() - game.value().size() + s1) {
        return engine::makeError("the game-server root " + s.serverUrl +
                                 " must carry \"s1\" in its path");
    }
    // The two characters of "s1" give way to a capture group: "/s1/" becomes "\/(s[0-9]+)\/".
    std::string gamePattern = regexEscape(game.value().substr(0, s1)) + "(s[0-9]+)" +
                              regexEscape(game.value().substr(s1 + 2));

    // Registers one POST route. The inner lambda copies `call` and `gameServer`, since it lives on
    // in http_ after addRoutes() returns. A game pattern captures the server code first and the
    // page second; the other patterns capture only the page, so a further capturing group would
    // shift these indexes.
    auto on = [this](const std::string& pattern, auto call, bool gameServer) {
        http_.Post(pattern, [this, call, gameServer](const httplib::Request& req,
                                                     httplib::Response& res,
                                                     const httplib::ContentReader& reader) {
            std::string code = gameServer ? req.matches[1].str() : std::string();
            std::string page = req.matches[gameServer ? 2 : 1].str();
            // The pattern lets any number through, so the code is compared with the configured
            // servers, before the body is read.
            if (gameServer && std::find(options_.servers.begin(), options_.servers.end(), code) ==
                                  options_.servers.end()) {
                res.status = 404;
                res.set_content("unknown game server", "text/plain");
                return;
            }
            handle(req, res, reader, page, code, call);
        });
    };
    on(
        regexEscape(member.value()) + "(user\\.html|servers\\.html)",
        [this](const std::string& page, const SignedRequest& r) { return member_.handle(page, r); },
        false);
    on(
        gamePattern + "(server\\.html|nickname\\.html|data\\.html|zl\\.html)",
        [this](const std::string& page, const SignedRequest& r) { return game_.handle(page, r); },
        true);
    // The inner group is non-capturing, so the page passed on is the whole "api/date.php".
    on(
        regexEscape(online.value()) + "(api/(?:date|zsly|ddl_card|mail)\\.php)",
        [this](const std::string& page, const SignedRequest& r) { return api_.handle(page, r); },
        false);
    on(
        regexEscape(order.value()) + "(order\\.html)",
        [this](const std::string& page, const SignedRequest& r) { return order_.handle(page, r); },
        false);
    // GET serves HEAD too (the library answers it without the body).
    http_.Get(regexEscape(files.value()) + "(.+)",
              [this](const httplib::Request& req, httplib::Response& res) {
                  static_.serve(req, res, req.matches[1].str());
              });

    // Headers and body go out in separate writes; without this a kept-alive
    // connection waits for the peer's delayed acknowledgement on every reply.
    http_.set_tcp_nodelay(true);
    // The library answers a Range header it cannot parse ("bytes=abc") with
    // 416 before any route runs; such a header is ignored instead and the
    // whole file sent. (A range past the file's end is answered 416 by
    // StaticFiles itself, with its Content-Range.)
    const std::string staticRoot = files.value();
    httplib::Server::HandlerWithResponse ignoreBadRange =
        [this, staticRoot](const httplib::Request& req, httplib::Response& res) {
            // Leaves alone anything but a 416 without Content-Range on a GET or HEAD under the
            // static root. The prefix test also makes the substr() below yield the same relative
            // name as the GET route's group.
            if (res.status != 416 || res.has_header("Content-Range") ||
                (req.method != "GET" && req.method != "HEAD") || req.path.rfind(staticRoot, 0) != 0)
                return httplib::Server::HandlerResponse::Unhandled;
            // Cleared before serve(), so that the file is handled as if no range had been asked
            // for.
            const_cast<httplib::Request&>(req).ranges.clear();
            static_.serve(req, res, req.path.substr(staticRoot.size()));
            return httplib::Server::HandlerResponse::Handled;
        };
    http_.set_error_handler(std::move(ignoreBadRange));
    http_.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            engine::Log::error("server: internal error on " + req.path);
            res.status = 500;
            res.set_content("internal error", "text/plain");
        });
    return engine::Status::success();
}

engine::Result<int> ReferenceServer::bind() {
    // Both ways of binding end in one value: the bound port, or a negative number on failure.
    int port = options_.port == 0
                   ? http_.bind_to_any_port(options_.bind)
                   : (http_.bind_to_port(options_.bind, options_.port) ? options_.port : -1);
    if (port < 0) {
        return engine::makeError("cannot listen on " + options_.bind + ":" +
                                 std::to_string(options_.port));
    }
    http_.widenBacklog(kListenBacklog);
    // Keeps the real port, which differs from options_.port when that is 0; baseUrl() depends on
    // it.
    port_ = port;
    return port;
}

void ReferenceServer::run() {
    // Needs a successful bind() first, and blocks until the server is stopped.
    http_.listen_after_bind();
}

engine::Result<int> ReferenceServer::start() {
    // Binding happens on the calling thread, so a port in use is reported as an error here and not
    // lost in the new thread.
    auto port = bind();
    if (!port)
        return port;
    // Reset before the thread starts, or a true left from an earlier run could end the wait below
    // too soon.
    finished_ = false;
    thread_ = std::thread([this] {
        run();
        finished_ = true;
    });
    // finished_ ends the wait when run() returns without ever serving; testing is_running() alone
    // would then loop forever.
    while (!http_.is_running() && !finished_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http_.is_running()) {
        thread_.join();
        return engine::makeError("the server stopped at once");
    }
    return port;
}

void ReferenceServer::stop() {
    http_.stop();
    // False when run() was called directly or an earlier stop() has already joined, as when the
    // destructor calls this again.
    if (thread_.joinable())
        thread_.join();
}

std::string ReferenceServer::baseUrl() const {
    return "http://" + options_.bind + ":" + std::to_string(port_) + "/";
}

}  // namespace refserver
