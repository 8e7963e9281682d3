// The reference server's per-request costs: checking a signed request, the
// password hash of a login, and a whole signed round trip over loopback.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "TempDir.h"
#include "app/server/lib/PasswordHasher.h"
#include "app/server/lib/ReferenceServer.h"
#include "app/server/lib/RequestVerifier.h"
#include "game/server/Signing.h"

namespace {

// Holds eleven fields and leaves out the time, which the caller appends as the twelfth. The pass
// value contains spaces and an ampersand, characters that have a meaning of their own in a query
// string.
ZorvelFW::Form twelveFields() {
    return {{"apkname", "com.example.glintora"},
            {"gamecode", "quillmoor"},
            {"lver", "0123456789abcdef0123456789abcdef"},
            {"macode", "player-0001"},
            {"mname", "player-0001"},
            {"openid", "player-0001"},
            {"pass", "a pass word & more"},
            {"sdk", "2"},
            {"sub", "123"},
            {"token", ""},
            {"ver", "1.0.1"}};
}

void BM_VerifyTwelveFieldRequest(benchmark::State& state) {
    const std::string key = "bench-key";
    // The clock is a constant, so the request does not age however long the loop runs.
    refserver::RequestVerifier verifier(key, 1800, 300, [] { return std::int64_t{1'700'000'000}; });
    ZorvelFW::Form form = twelveFields();
    // This is the fixed clock plus 1800, the verifier's second argument: 1700000000 + 1800 =
    // 1700001800. Change one of the three and the others must follow.
    form.emplace_back("time", "1700001800");
    std::string query = "act=login" + ZorvelFW::Signing::Form_to_Http(form, {}, key);
    for (auto _ : state) {
        auto r = verifier.verify(query, "");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_VerifyTwelveFieldRequest);

void BM_PasswordVerify(benchmark::State& state) {
    // Hashed once outside the loop, so that only the check against a stored hash is timed.
    std::string stored = refserver::PasswordHasher().hash("a pass word");
    for (auto _ : state)
        benchmark::DoNotOptimize(refserver::PasswordHasher::verify("a pass word", stored));
}
BENCHMARK(BM_PasswordVerify)->Unit(benchmark::kMillisecond);

// POST of the server list (signed request, signed reply) over loopback with
// a kept-alive connection, as libcurl keeps one.
void BM_SignedRoundTrip(benchmark::State& state) {
    // Declared before the server so that it is destroyed after it; the server's database lies in
    // this directory.
    testsupport::TempDir dir;
    auto settings = ZorvelFW::ServerSettings::loadDefault();
    if (!settings) {
        state.SkipWithError("no settings");
        return;
    }
    refserver::ServerOptions options;
    options.settings = settings.value();
    // Port 0 lets the system pick a free port, so the client below asks the started server for the
    // real one.
    options.port = 0;
    options.database = dir.path() / "bench.db";
    auto server = refserver::ReferenceServer::create(options);
    if (!server || !server.value()->start()) {
        state.SkipWithError("server did not start");
        return;
    }
    httplib::Client client("127.0.0.1", server.value()->port());
    // The query is signed in its final form, and encoding it a second time would change it on the
    // way.
    client.set_url_encode(false);
    client.set_keep_alive(true);
    for (auto _ : state) {
        // Taken anew on each pass so that the stamp keeps up with the clock. The same value goes
        // into the request and into the check of its reply.
        std::int64_t time = refserver::systemClock() + settings.value().timeOffset;
        ZorvelFW::Form form{{"apkname", "a"},
                            {"gamecode", "quillmoor"},
                            {"macode", "x"},
                            {"pid", "11"},
                            {"pkgver", "1"},
                            {"sdk", "2"},
                            {"sub", "123"},
                            {"ver", "1"},
                            {"time", std::to_string(time)}};
        auto res = client.Post(("/member/servers.html?act=serlist2" +
                                ZorvelFW::Signing::Form_to_Http(form, {}, settings.value().key))
                                   .c_str(),
                               "", "application/x-www-form-urlencoded");
        // The result is tested first because a failed transfer has no body to read.
        if (!res || ZorvelFW::Signing::CheckReply(res->body, time, settings.value().key).status !=
                        ZorvelFW::Signing::ReplyStatus::Ok) {
            state.SkipWithError("bad reply");
            break;
        }
    }
}
BENCHMARK(BM_SignedRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
