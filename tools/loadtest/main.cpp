// glintora_server_load: the reference server under load, as a separate
// process. 50 clients (each from a loopback address of its own) make 200
// mixed signed requests each, while 14 connections trickle 8 bytes every 4 s
// and an 8 MB body of empty fields arrives every second. Reports every
// ordinary request's outcome and time, and the server's peak memory.
//
//   glintora_server_load [--server PATH] [--clients N] [--requests N]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "game/server/ServerSettings.h"
#include "game/server/Signing.h"

namespace {

using refserver::test::RawConnection;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// A port of 0 means the server did not start; main() tests only that.
struct Server {
    pid_t pid = -1;
    int port = 0;
};

// Starts the server with a fresh database; reads its port from its first line.
Server startServer(const std::string& binary, const std::filesystem::path& dir) {
    int out[2];
    // The pipe must exist before the fork, so that both processes hold its ends.
    if (pipe(out) != 0)
        return {};
    Server server;
    server.pid = fork();
    if (server.pid == 0) {
        // From here the child's standard output goes into the pipe, where the parent reads the
        // port.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        const std::string db = (dir / "load.db").string();
        // Port 0 lets the system pick a free one, so the real number has to be read back from the
        // server's output.
        execl(binary.c_str(), binary.c_str(), "--port", "0", "--db", db.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl() fails. _exit() skips the exit handlers and output buffers
        // copied from the parent; the parent then reads an empty line and the port stays 0.
        _exit(127);
    }
    // The parent's copy of the write end has to go, or read() below would never see the end of the
    // pipe if the child dies without printing a line.
    close(out[1]);
    std::string line;
    char c = 0;
    // One byte at a time, to stop at the newline without waiting for more output.
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on", 0) == 0 && colon != std::string::npos)
        server.port = std::stoi(line.substr(colon + 1));
    return server;
}

// The kernel keeps this high-water mark only while the process has its memory, so call it before
// the server is stopped. stol() skips the blanks and stops at the unit: "VmHWM:   51200 kB" gives
// 51200. Returns -1 when the entry cannot be found.
long peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// One simulated player, tied to a loopback address of its own. Each post() opens a new connection
// and folds every kind of failure, from a refused send to a bad signature, into nullopt, so
// callers can count failures but not tell them apart.
class Client {
public:
    Client(int port, std::string address, const ZorvelFW::ServerSettings& settings)
        : port_(port), address_(std::move(address)), settings_(settings) {}

    // One signed request; the reply's JSON when it is signed and well-formed.
    std::optional<nlohmann::json> post(const std::string& path, ZorvelFW::Form form,
                                       const std::vector<std::string>& bodyFields = {}) {
        using namespace std::chrono;
        // The same value is signed into the request and handed to CheckReply() below, so it is
        // read from the clock once.
        const std::int64_t time =
            duration_cast<seconds>(system_clock::now().time_since_epoch()).count() +
            settings_.timeOffset;
        // Added before the signing call, so that the time is part of what is signed.
        form.emplace_back("time", std::to_string(time));
        std::string query = ZorvelFW::Signing::Form_to_Http(form, bodyFields, settings_.key);
        std::string body;
        // bodyFields must be the list given to the signing call. Pairs are joined without a
        // separator, which fits callers that name at most one body field.
        for (const auto& [name, value] : form) {
            if (std::find(bodyFields.begin(), bodyFields.end(), name) != bodyFields.end())
                body += name + "=" + ZorvelFW::Signing::EscapeValue(value);
        }
        RawConnection c(port_, address_);
        if (!c.send(RawConnection::post(path + query, body)))
            return std::nullopt;
        // The reply is complete when the server closes the connection. A request with no reply in
        // time counts as failed.
        auto raw = c.readUntilClosed(10s);
        if (!raw || RawConnection::statusOf(*raw) != 200)
            return std::nullopt;
        auto reply =
            ZorvelFW::Signing::CheckReply(RawConnection::bodyOf(*raw), time, settings_.key);
        if (reply.status != ZorvelFW::Signing::ReplyStatus::Ok)
            return std::nullopt;
        return reply.json;
    }

private:
    int port_;
    std::string address_;
    // Held by reference: the settings must outlive the client. In main() they do, as the workers
    // are joined before it returns.
    const ZorvelFW::ServerSettings& settings_;
};

// Request kinds, for the slowest answer of each.
constexpr const char* kKinds[] = {"register", "game login", "load",       "server time",
                                  "save",     "ranking",    "notice/log", "versions"};

// Shared by all client threads, which write only through add() under the mutex. main() reads the
// members without the lock, which it may do once the workers are joined.
struct Results {
    std::mutex mutex;
    std::vector<double> millis;
    double slowest[std::size(kKinds)] = {};
    int failed = 0;
    // The mixed requests are the ones timed; the three set-up requests of a
    // client (register, game login, first load) are reported apart.
    void add(std::size_t kind, bool ok, double ms) {
        std::lock_guard lock(mutex);
        if (kind >= 3)
            millis.push_back(ms);
        // Set-up requests count here and in failed too; only the list of times leaves them out.
        // kind indexes kKinds and must stay below its size.
        slowest[kind] = std::max(slowest[kind], ms);
        failed += ok ? 0 : 1;
    }
};

// Plays one client from registration to its last mixed request. The order matters: login yields
// the secret that load needs, and load yields the pwd that saves need. A failed step does not stop
// the run; it leaves its string empty, and the later requests are still sent and counted.
void runClient(int port, int index, int requests, const ZorvelFW::ServerSettings& settings,
               Results& results) {
    Client client(port, "127.0.0." + std::to_string(10 + index), settings);
    const std::string name = "load-" + std::to_string(index);
    // The time covers the whole round trip: signing, connecting, waiting and checking the reply.
    auto timed = [&](std::size_t kind, auto request) {
        auto start = SteadyClock::now();
        bool ok = request();
        results.add(kind, ok,
                    std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    };
    ZorvelFW::Form account{{"apkname", "com.example.glintora"},
                           {"gamecode", "quillmoor"},
                           {"macode", name},
                           {"mname", name},
                           {"openid", name},
                           {"pass", "load pass"},
                           {"sdk", "2"},
                           {"sub", "123"},
                           {"token", ""},
                           {"ver", "1.0.1"}};
    std::string secret, pwd;
    timed(0, [&] {
        auto r = client.post("/member/user.html?act=reg", account);
        return r && r->value("code", 0) == 1;
    });
    timed(1, [&] {
        auto r =
            client.post("/s2/server.html?act=login&sip=127.0.0.1",
                        {{"apkname", "com.example.glintora"}, {"mname", name}, {"openid", "adid"}});
        // A missing reply and a reply without the field both give an empty string, which counts as
        // a failure.
        secret = r ? r->value("secret", "") : "";
        return !secret.empty();
    });
    timed(2, [&] {
        auto r = client.post("/s2/data.html?act=load3&sip=127.0.0.1",
                             {{"mname", name}, {"pwd", ""}, {"secret", secret}});
        pwd = r ? r->value("gamedata_pwd", "") : "";
        return !pwd.empty();
    });
    // 2048 bytes make 683 groups of three, each four characters long: 683 * 4 = 2732.
    const std::string blob(2732, 'A');  // a 2 KB record, Base64
    std::int64_t version = 0;
    for (int i = 0; i < requests; ++i) {
        // Kinds 3 to 7 in turn, so the cases below must keep the order of the names in kKinds.
        // Request 8 has i % 5 = 3 and is counted as kind 6, "notice/log".
        timed(3 + static_cast<std::size_t>(i % 5), [&] {
            std::optional<nlohmann::json> r;
            switch (i % 5) {
                case 0:
                    r = client.post("/api/date.php?", {{"sid", "2"}, {"uid", "s21"}});
                    break;
                case 1:
                    // The record travels in the request body, as the one field named in the list
                    // at the end. The version goes up by one with each save, so 200 requests send
                    // versions 1 to 40.
                    r = client.post("/s2/data.html?act=save4&sip=127.0.0.1",
                                    {{"gamedata_bag", ""},
                                     {"gamedata_bag2", ""},
                                     {"gamedata_data", blob},
                                     {"gamedata_mer", ""},
                                     {"gamedata_pid", "11"},
                                     {"gamedata_pwd", pwd},
                                     {"gamedata_savever", std::to_string(++version)},
                                     {"gamedata_skill", ""},
                                     {"mname", name},
                                     {"secret", secret}},
                                    {"gamedata_data"});
                    return r && r->value("code", 0) == 1;
                case 2:
                    r = client.post("/s2/zl.html?act=getpm&sip=127.0.0.1", {{"continent", ""},
                                                                            {"country", ""},
                                                                            {"needsum", "1"},
                                                                            {"nickname", ""},
                                                                            {"pmtype", "1"},
                                                                            {"scode", "s2"}});
                    break;
                case 3:
                    // This case sees i = 3, 8, 13, 18 and so on, and only every fourth of them is
                    // a log line: 200 requests make 10 logs and 30 notices.
                    if (i % 20 == 3) {
                        r = client.post("/api/zsly.php?act=log",
                                        {{"log", "load line " + std::to_string(i)},
                                         {"pid", "11"},
                                         {"pkgver", "1"},
                                         {"pname", "load"},
                                         {"sdk", "2"},
                                         {"ver", "1"}});
                    } else {
                        r = client.post("/api/mail.php?act=gonggao", {{"lasttime", "0"},
                                                                      {"pid", "11"},
                                                                      {"scode", "all"},
                                                                      {"userid", "all"}});
                    }
                    break;
                default:
                    r = client.post("/api/zsly.php?act=verlist", {{"level", "1"},
                                                                  {"pid", "11"},
                                                                  {"pkgver", "1.0.1"},
                                                                  {"pname", "com.example.glintora"},
                                                                  {"sdk", "2"},
                                                                  {"ver", "1.0.1"}});
                    break;
            }
            // The pass test for every case that breaks out of the switch: a verified reply whose
            // code is 1. A reply without a code counts as failed.
            return r && r->value("code", 0) == 1;
        });
    }
}

}  // namespace

// Runs the whole test: starts the server, keeps the background load going while the clients work,
// then stops the server and prints the figures. The background threads hold references to locals
// here, so they must be joined before those go out of scope.
int main(int argc, char** argv) {
    std::string binary = GLINTORA_SERVER_BINARY;
    int clients = 50, requests = 200;
    // Options are read in pairs. Unknown pairs are skipped, and so is a last option without a
    // value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--server") == 0)
            binary = argv[i + 1];
        else if (std::strcmp(argv[i], "--clients") == 0)
            clients = std::max(1, std::min(200, std::atoi(argv[i + 1])));
        else if (std::strcmp(argv[i], "--requests") == 0)
            requests = std::max(1, std::atoi(argv[i + 1]));
    }
    auto settings = ZorvelFW::ServerSettings::loadDefault();
    if (!settings) {
        std::fprintf(stderr, "settings: %s\n", settings.error().message.c_str());
        return 1;
    }
    // The process id in the name gives runs at the same time separate databases.
    const auto dir =
        std::filesystem::temp_directory_path() / ("glintora-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Server server = startServer(binary, dir);
    if (server.port == 0) {
        std::fprintf(stderr, "the server did not start (%s)\n", binary.c_str());
        return 1;
    }

    // Set only after the last worker has ended, so the background load lasts for the whole
    // measured time.
    std::atomic<bool> done{false};
    std::vector<std::thread> background;
    // 14 slow connections: 8 bytes of a request head every 4 s, reconnecting when cut.
    std::atomic<int> cutOff{0};
    for (int i = 0; i < 14; ++i) {
        // i is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference.
        background.emplace_back([&, i] {
            // Holds no blank line, so the request head never completes however often it is
            // repeated.
            const std::string head = "POST /member/user.html?act=login HTTP/1.1\r\nX-Slow: ";
            while (!done) {
                RawConnection c(server.port, "127.0.0." + std::to_string(200 + i));
                // The offset wraps round the 51 characters: after 48, which sends the last three,
                // comes 56 % 51 = 5. A failed send also leads to a new connection, but does not
                // add to cutOff.
                for (std::size_t at = 0; !done && c.send(head.substr(at % head.size(), 8));
                     at += 8) {
                    // Serves as the 4 s pause between pieces too: it waits for the server to
                    // close, and a result before the time is up counts as a cut.
                    if (c.readUntilClosed(4s)) {
                        ++cutOff;
                        break;
                    }
                }
            }
        });
    }
    // One oversized body in flight every second: 8 MB of empty fields, unsigned.
    std::atomic<int> oversized{0};
    background.emplace_back([&] {
        const std::string body(8'000'000, '&');
        while (!done) {
            // Taken before the request, so the second includes the time for the answer. An answer
            // slower than that delays the next body, and there is never more than one in flight.
            auto next = SteadyClock::now() + 1s;
            RawConnection c(server.port, "127.0.0.250");
            c.send(RawConnection::post("/s2/data.html?act=save4&sip=127.0.0.1", body));
            // Any HTTP status counts, refusals included: what is measured is that the server
            // answers at all.
            if (auto answer = c.readUntilClosed(10s);
                answer && RawConnection::statusOf(*answer) != 0)
                ++oversized;
            // Short sleeps, so that the thread notices done soon and does not hold up the join.
            while (!done && SteadyClock::now() < next)
                std::this_thread::sleep_for(10ms);
        }
    });

    Results results;
    auto start = SteadyClock::now();
    std::vector<std::thread> workers;
    for (int i = 0; i < clients; ++i)
        workers.emplace_back(
            [&, i] { runClient(server.port, i, requests, settings.value(), results); });
    for (auto& t : workers)
        t.join();
    // Taken before the background threads are joined, as their last waits are not part of the
    // clients' run.
    double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    done = true;
    for (auto& t : background)
        t.join();
    // The order from here on is needed: the peak can be read only while the server lives, and its
    // folder is removed only after waitpid() has seen it end.
    long peak = peakKilobytes(server.pid);
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    std::filesystem::remove_all(dir);

    std::vector<double>& ms = results.millis;
    std::sort(ms.begin(), ms.end());
    // Needs the times sorted. Takes the entry at or just below the quantile, without
    // interpolating: with 10000 times, 0.99 * 9999 = 9899.01 picks index 9899.
    auto at = [&](double q) {
        return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(q * (ms.size() - 1))];
    };
    std::printf("%zu mixed requests (and %d set-up requests) in %.1f s, %d failed\n", ms.size(),
                3 * clients, seconds, results.failed);
    // upper_bound() finds the first time above 1000 ms, so a request of exactly 1 s is not counted
    // as over.
    std::printf(
        "latency ms: median %.1f, p99 %.1f, max %.1f; over 1 s: %zu\n", at(0.5), at(0.99),
        ms.empty() ? 0.0 : ms.back(),
        static_cast<std::size_t>(ms.end() - std::upper_bound(ms.begin(), ms.end(), 1000.0)));
    for (std::size_t k = 0; k < std::size(kKinds); ++k)
        std::printf("  slowest %-11s %.1f ms\n", kKinds[k], results.slowest[k]);
    std::printf("slow connections cut off: %d; oversized bodies answered: %d\n", cutOff.load(),
                oversized.load());
    std::printf("server peak memory (VmHWM): %.1f MB\n", peak / 1024.0);
    // Only failed client requests decide the exit code, set-up included; latency, memory and the
    // background counts are just reported.
    return results.failed == 0 ? 0 : 1;
}
