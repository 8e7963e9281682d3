/*
 * Times the client side of two server exchanges: signing a form and checking a signed reply, then
 * writing and reading back a cloud save. Inputs are built by the helper functions before the timed
 * loops, so the loops measure the signing, checking and save code rather than the making of test
 * data. The reply and read benchmarks first produce their input with the matching writer, so both
 * directions have to agree for them to run.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "game/server/PlayerDataJson.h"
#include "game/server/SaveDocument.h"
#include "game/server/Signing.h"

namespace {

using ZorvelFW::Form;
using ZorvelFW::Signing;

const std::string kKey = "tuvkrm%!)(40312*+*!%%";

// A login-sized form: twelve fields, one of them with characters to escape.
Form twelveFields() {
    return {{"ver", "1.0.1"},
            {"token", ""},
            {"time", "1766471400"},
            {"sub", "123"},
            {"sdk", "2"},
            {"pass", "p@ss word&1"},
            {"openid", "player-42"},
            {"mname", "player-42"},
            {"macode", "player-42"},
            {"lver", "0123456789abcdef0123456789abcdef"},
            {"gamecode", "quillmoor"},
            {"apkname", "com.tarnwick.glintora"}};
}

void BM_SignTwelveFieldForm(benchmark::State& state) {
    const Form form = twelveFields();
    for (auto _ : state) {
        // Copied inside the loop, so the figure includes the copy, and each pass starts from the
        // same twelve fields whatever the call does to its argument.
        Form copy = form;
        benchmark::DoNotOptimize(Signing::Form_to_Http(copy, {}, kKey));
    }
}
BENCHMARK(BM_SignTwelveFieldForm);

// A server-list sized reply of about 2 KB, with single-quoted strings as the
// servers write them.
std::string twoKilobyteJson() {
    std::string json = "[";
    // The size is tested before an entry is added, so the text ends a little over the limit:
    // entries 0 to 29 bring it to 2030 bytes, and the closing bracket makes 2031.
    for (int i = 0; json.size() < 2000; ++i) {
        if (i > 0)
            json += ',';
        json += "{'code':'s" + std::to_string(i) + "','ip':'10.0.0." + std::to_string(i) +
                "','id':" + std::to_string(i) + ",'name':'Server " + std::to_string(i) +
                "','state':1}";
    }
    return json + "]";
}

void BM_CheckAndParseTwoKilobyteReply(benchmark::State& state) {
    const std::int64_t time = 1766471400;
    // Signed once, outside the timing, with the same time and key that CheckReply is given below.
    const std::string body = Signing::SignReply(twoKilobyteJson(), time, kKey);
    for (auto _ : state) {
        auto reply = Signing::CheckReply(body, time, kKey);
        if (reply.status != Signing::ReplyStatus::Ok)
            state.SkipWithError("reply rejected");
        benchmark::DoNotOptimize(reply);
    }
    // Counts the whole signed body, not just the JSON inside it, and turns the time into bytes per
    // second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_CheckAndParseTwoKilobyteReply);

// The cloud copy of a player record with long unlock lists: build the blob
// (JSON, gzip, Base64) and read it back into a record.
glintora::PlayerData busyPlayer() {
    glintora::PlayerData p;
    p.UserName = "player-42";
    p.NickName = "Ann";
    for (int i = 1; i <= 200; ++i)
        p.UnlockHightestSpecialLevels.Add(i);
    // Halves from 0.5 to 100, so every second number has a fraction to be written out and parsed.
    for (int i = 1; i <= 200; ++i)
        p.UnlockHightestStrengthenLevels.Add(i * 0.5);
    return p;
}

void BM_BuildCloudSaveBlob(benchmark::State& state) {
    const glintora::PlayerData player = busyPlayer();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The conversion from record to JSON is timed together with the write.
        std::string blob = ZorvelFW::SaveDocument::Write(nlohmann::json(player));
        bytes = blob.size();
        benchmark::DoNotOptimize(blob);
    }
    // The player does not change between passes, so the last blob's size stands for the run.
    state.counters["blob_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildCloudSaveBlob);

void BM_ReadCloudSaveBlob(benchmark::State& state) {
    const std::string blob = ZorvelFW::SaveDocument::Write(nlohmann::json(busyPlayer()));
    for (auto _ : state) {
        auto record = ZorvelFW::SaveDocument::Read(blob);
        if (!record)
            state.SkipWithError("blob rejected");
        auto player = record.value().get<glintora::PlayerData>();
        benchmark::DoNotOptimize(player);
    }
}
BENCHMARK(BM_ReadCloudSaveBlob);

}  // namespace
