// glintora-server: the reference server for the game's member, game, API and
// order servers and its static file server, in one process.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/server/lib/ContentSeed.h"
#include "app/server/lib/ReferenceServer.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"

namespace {

// Printed by --help only. The defaults quoted here are plain text, while most of those in effect
// come from ServerOptions, so a changed default has to be edited in both places.
constexpr const char* kUsage = R"(usage: glintora-server [options]

Serves the game's member server (accounts, server list), game servers
(role login, nicknames, cloud save), API server (server time, level config,
version list, remote log, gift codes, mail, notices), order endpoint and a
static file server, all from one HTTP port. Paths follow the server roots of
the settings file the game uses, so a game pointed at this port finds
everything (GLINTORA_SERVER_BASE=http://127.0.0.1:PORT/).

options:
  --port N             port to listen on (default 8631; 0 = any free port)
  --bind ADDR          address to listen on (default 127.0.0.1; the protocol is
                       plain http: keep it on loopback or behind TLS)
  --db FILE            SQLite database (default <data dir>/server/glintora-server.db)
  --data-dir DIR       data directory for the default database
  --static DIR         directory served below the static root (HEAD, ranged GET)
  --settings FILE      shared settings file (default: the game's
                       content/Settings/server.json, or $GLINTORA_SERVER_SETTINGS;
                       GLINTORA_SERVER_* variables override single values)
  --servers LIST       game-server codes, comma-separated (default s1,s2)
  --time-window SEC    accepted distance of a request's "time" from this
                       server's clock plus the request-time offset (default 300)
  --login-window SEC   how long after a password login the game servers accept
                       the account (default 600)
  --hash-iterations N  PBKDF2 iterations for new password hashes (default 200000)
  --seed FILE          add the gift codes, mail, notices, versions and level
                       config of a JSON file to the database, then exit
                       (the format is described in app/server/lib/ContentSeed.h)
  --help               this text
)";

// A signal handler gets no context argument, so the server it acts on has to be global.
// Non-owning, and non-null only from just before the handlers are installed until run() has
// returned.
refserver::ReferenceServer* g_server = nullptr;

void onSignal(int) {
    if (g_server != nullptr)
        g_server->stop();
}

// Reads an optional number into out. An absent option counts as success and leaves out alone, so
// the caller's default survives. Trailing text fails: "80x" stops at the x. The upper limit also
// rejects the saturated result of an overflowing number and keeps accepted values within an int.
bool parseInt(const std::optional<std::string>& text, long long min, long long& out) {
    if (!text)
        return true;
    char* end = nullptr;
    long long v = std::strtoll(text->c_str(), &end, 10);
    // The empty check is needed because strtoll on "" consumes nothing and leaves end at the
    // terminator, which would otherwise read as a valid 0.
    if (text->empty() || *end != '\0' || v < min || v > 1'000'000'000)
        return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The first list names the options read with value(), the second those read with flag(). Exit
    // status 2 stands for a command line that is not accepted, 1 for a failure while loading
    // settings, creating, seeding or binding.
    auto cl = engine::CommandLine::parse(
        argc, argv,
        {"port", "bind", "db", "data-dir", "static", "settings", "servers", "time-window",
         "login-window", "hash-iterations", "seed"},
        {"help"});
    if (!cl) {
        std::fprintf(stderr, "glintora-server: %s (try --help)\n", cl.error().message.c_str());
        return 2;
    }
    const engine::CommandLine& args = cl.value();
    if (args.flag("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!args.positional().empty()) {
        std::fprintf(stderr, "glintora-server: unexpected argument %s (try --help)\n",
                     args.positional().front().c_str());
        return 2;
    }

    auto settings = args.value("settings") ? ZorvelFW::ServerSettings::load(*args.value("settings"))
                                           : ZorvelFW::ServerSettings::loadDefault();
    if (!settings) {
        std::fprintf(stderr, "glintora-server: %s\n", settings.error().message.c_str());
        return 1;
    }
    refserver::ServerOptions options;
    options.settings = std::move(settings.value());
    if (auto v = args.value("bind"))
        options.bind = *v;
    // Start from the defaults in options, since parseInt leaves its target untouched for an option
    // that was not given.
    long long port = options.port, window = options.timeWindow, login = options.loginWindow,
              iterations = options.hashIterations;
    // The port needs its own upper limit: 70000 passes parseInt and is caught by the second test,
    // which runs after port has been written. Nothing is copied into options until all four values
    // have passed.
    if (!parseInt(args.value("port"), 0, port) || port > 65535 ||
        !parseInt(args.value("time-window"), 1, window) ||
        !parseInt(args.value("login-window"), 1, login) ||
        !parseInt(args.value("hash-iterations"), 1000, iterations)) {
        std::fprintf(stderr, "glintora-server: a numeric option is out of range (try --help)\n");
        return 2;
    }
    options.port = static_cast<int>(port);
    options.timeWindow = window;
    options.loginWindow = login;
    options.hashIterations = static_cast<int>(iterations);
    // Has to come before the next statement, which builds the default database path from
    // persistentDataPath().
    if (auto v = args.value("data-dir"))
        engine::Application::setDataDirectory(*v);
    options.database = args.value("db").value_or(engine::Application::persistentDataPath() +
                                                 "/server/glintora-server.db");
    if (auto v = args.value("static"))
        options.staticDir = *v;
    if (auto v = args.value("servers")) {
        // A given list replaces the default codes instead of adding to them.
        options.servers.clear();
        std::stringstream list(*v);
        for (std::string code; std::getline(list, code, ',');) {
            // A code is an "s" followed by digits only: "s12" passes, while "s", "12" and "s1a"
            // fail. The size test comes first, so the empty piece in "s1,,s2" is refused before
            // code[0] is read. Blanks are not trimmed, so "s1, s2" fails as well.
            if (code.size() < 2 || code[0] != 's' ||
                code.find_first_not_of("0123456789", 1) != std::string::npos) {
                std::fprintf(stderr, "glintora-server: bad server code \"%s\"\n", code.c_str());
                return 2;
            }
            options.servers.push_back(code);
        }
    }

    // options is moved from here; later code reads the values through server.value()->options().
    auto server = refserver::ReferenceServer::create(std::move(options));
    if (!server) {
        std::fprintf(stderr, "glintora-server: %s\n", server.error().message.c_str());
        return 1;
    }
    // Seeding needs the created server for its content store, but returns before bind(), so no
    // port is opened.
    if (auto seed = args.value("seed")) {
        if (auto s =
                refserver::seedContent(server.value()->content(), *seed, refserver::systemClock());
            !s) {
            std::fprintf(stderr, "glintora-server: %s\n", s.error().message.c_str());
            return 1;
        }
        std::printf("added the content of %s to %s\n", seed->c_str(),
                    server.value()->options().database.c_str());
        return 0;
    }
    // Binding apart from run() lets a failed bind end with status 1 before any address is
    // announced.
    auto bound = server.value()->bind();
    if (!bound) {
        std::fprintf(stderr, "glintora-server: %s\n", bound.error().message.c_str());
        return 1;
    }
    // Set before the handlers are installed, so a signal that reaches onSignal finds the server.
    g_server = server.value().get();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const auto& o = server.value()->options();
    engine::Log::info("glintora-server listening on " + server.value()->baseUrl() + " (database " +
                      o.database.string() + ", " + o.settings.describe() + ")");
    std::printf("listening on %s\n", server.value()->baseUrl().c_str());
    // run() holds this thread until the server stops, and stdout is fully buffered when piped, so
    // without the flush a process waiting for this line would not see it.
    std::fflush(stdout);
    server.value()->run();
    // Cleared before server is destroyed on return, so a late signal does not call stop() on a
    // dead object.
    g_server = nullptr;
    return 0;
}
