/*
 * Tests the cloud save from record to server and back. SaveData packs a record into a blob and
 * uploads it with a version number and password; LoadData fetches the blob, the version and the
 * password again. SaveSlot plays the server's part behind ProtocolServer, while net->userdata
 * holds the client's copy of version and password, so a test usually loads before it saves.
 * Replies are handled while the test pumps, which is why waits follow the calls. The last tests
 * check the blob format and the JSON form of PlayerData without the network.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>

#include "ProtocolServer.h"
#include "game/server/PlayerDataJson.h"

namespace {

using nlohmann::json;
using testsupport::freshNetwork;
using testsupport::ProtocolServer;
using testsupport::pumpFor;
using testsupport::Replies;
using testsupport::SeenRequest;
using ZorvelFW::ErrorCode;
using ZorvelFW::Network;
using ZorvelFW::SaveDocument;
using ZorvelFW::ServerConfig;

struct Record {
    int level = 0;
    double stars = 0;
    std::string name;
    std::vector<int> list_found;
    friend bool operator==(const Record&, const Record&) = default;
};
void to_json(json& j, const Record& r) {
    j = json{
        {"level", r.level}, {"stars", r.stars}, {"name", r.name}, {"list_found", r.list_found}};
}
// at() throws on a missing member and get_to on a wrong type; the failure test relies on this with
// a level that is text.
void from_json(const json& j, Record& r) {
    j.at("level").get_to(r.level);
    j.at("stars").get_to(r.stars);
    j.at("name").get_to(r.name);
    j.at("list_found").get_to(r.list_found);
}

// Collects the arguments of each load callback. The list is shared with the callback, so it lives
// on even when the Loaded object was a temporary.
struct Loaded {
    std::shared_ptr<std::vector<std::tuple<bool, std::optional<json>, std::optional<Record>>>> got =
        std::make_shared<
            std::vector<std::tuple<bool, std::optional<json>, std::optional<Record>>>>();
    Network::LoadCallback<Record> callback() {
        return [list = got](bool ok, const std::optional<json>& ret,
                            const std::optional<Record>& r) { list->emplace_back(ok, ret, r); };
    }
};

// A game server's save slot with the version protocol: an upload must carry
// the stored version + 1 and the save password handed out by the last load.
class SaveSlot {
public:
    std::string handle(const SeenRequest& r) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A request with a wrong signature is turned away before it can touch the stored state.
        if (!r.signatureValid())
            return R"({"code":-9})";
        if (r.param("act") == "save4") {
            // Noted before the checks, so a test can read the number sent in a refused upload too.
            lastSent = r.param("gamedata_savever");
            // The maximum is tested first because version + 1 would overflow there. After that
            // both the number and the password must match; with version 1 stored, only 2 is
            // accepted.
            if (version == std::numeric_limits<std::int64_t>::max() ||
                std::stoll(lastSent) != version + 1 || r.param("gamedata_pwd") != pwd) {
                // A refusal leaves version and blob as they were.
                return json{{"code", -2}, {"ver", conflictVer}}.dump();
            }
            version += 1;
            blob = r.param("gamedata_data");
            return R"({"code":1})";
        }
        if (r.param("act") == "load3") {
            // An empty slot still hands out the password, without which the first upload would be
            // refused.
            if (blob.empty())
                return json{{"code", -1}, {"gamedata_pwd", pwd}}.dump();
            return json{{"code", 1},
                        {"gamedata_savever", version},
                        {"gamedata_pwd", pwd},
                        {"gamedata_data", blob}}
                .dump();
        }
        return R"({"code":1})";
    }
    // Held while a request is handled; the tests read lastSent only after the reply has arrived.
    std::mutex mutex_;
    std::int64_t version = 0;
    std::string lastSent;
    std::string pwd = "slotpw";
    std::string blob;
    // Sent as ver in a refusal; a test changes it to see the client react differently.
    std::string conflictVer = "1";
};

class CloudSave : public ::testing::Test {
protected:
    void SetUp() override {
        net = &freshNetwork();
        // Only the save path reaches the slot; other requests get a plain success, so they don't
        // disturb the stored version.
        server.setHandler([this](const SeenRequest& r) {
            return r.path == "/s2/data.html" ? slot.handle(r) : std::string(R"({"code":1})");
        });
        ServerConfig::cur_serverurl = server.base() + "s2/";
        net->userdata.username = "ann";
        net->userdata.secret = "sek";
        net->userdata.paramsip = "&sip=10.0.0.2";
    }
    // Lets outstanding requests finish while the server and slot that answer them still exist.
    void TearDown() override { testsupport::drain(); }

    ProtocolServer server;
    SaveSlot slot;
    Network* net = nullptr;
    const Record record{12, 2.5, "Ann 日本", {1, 2, 3}};
};

TEST_F(CloudSave, UploadThenDownloadYieldsAnEqualRecord) {
    // Loading from the empty slot counts as success, with neither a reply object nor a record, and
    // brings the password needed for the upload below.
    Loaded first;
    net->LoadData<Record>(first.callback());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !first.got->empty(); }));
    auto [ok0, ret0, rec0] = first.got->at(0);
    EXPECT_TRUE(ok0);
    EXPECT_FALSE(ret0);
    EXPECT_FALSE(rec0);
    EXPECT_EQ(net->userdata.savepwd, "slotpw");  // handed out with "no save"

    Replies saved;
    net->SaveData(record, saved.callback());
    ASSERT_TRUE(saved.wait());
    EXPECT_TRUE(saved.got[0].first);
    EXPECT_EQ(net->userdata.savever, 1);

    Loaded second;
    net->LoadData<Record>(second.callback());
    // Waits for the callback; indexing the list before it has run would read past its end.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !second.got->empty(); }));
    auto [ok, ret, rec] = second.got->at(0);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(ret);
    EXPECT_EQ(ret->at("code"), 1);
    ASSERT_TRUE(rec);
    EXPECT_EQ(*rec, record);
    EXPECT_EQ(net->userdata.savever, 1);
}

TEST_F(CloudSave, TheBlobTravelsInTheBodyAndIsSignedInKeyOrder) {
    Replies saved;
    net->SaveData(record, saved.callback());
    // Only the arrival of a reply matters here, not its outcome, because the test examines the
    // request that was sent.
    ASSERT_TRUE(saved.wait());
    SeenRequest upload;
    for (const auto& r : server.seen()) {
        if (r.path == "/s2/data.html")
            upload = r;
    }
    // Written a second time from the same record, so this also relies on equal input giving an
    // identical blob.
    const std::string blob = SaveDocument::Write(json(record));
    EXPECT_EQ(upload.param("gamedata_data"), blob);
    EXPECT_EQ(upload.target.find("gamedata_data"), std::string::npos);
    // Searches for the start of the blob as well, in case it were in the URL under another name.
    EXPECT_EQ(upload.target.find(blob.substr(0, 16)), std::string::npos);
    EXPECT_TRUE(upload.body.starts_with("gamedata_data="));
    EXPECT_EQ(upload.body.find('&'), std::string::npos);  // the only body field
    EXPECT_TRUE(upload.target.starts_with("/s2/data.html?act=save4&sip=10.0.0.2&gamedata_bag="));
    // The signature covers the blob between gamedata_bag2 and gamedata_mer.
    const std::string expected = ZorvelFW::Signing::md5(
        std::string() + "" + "" + blob + "" + std::to_string(Network::PlatformCode()) + "" + "1" +
        "" + "ann" + "sek" + upload.param("time") + ZorvelFW::Config::Key);
    // The time is read back from the request, since the client chose it when signing.
    EXPECT_EQ(upload.param("sign"), expected);
}

TEST_F(CloudSave, ASecondDeviceWithoutDownloadIsToldToResubmit) {
    Replies a;
    net->LoadData<Record>(Loaded().callback());
    // The password must have arrived before the upload, and the temporary Loaded can't be asked,
    // so the queue is drained instead.
    testsupport::drain();
    net->SaveData(record, a.callback());
    ASSERT_TRUE(a.wait());
    ASSERT_TRUE(a.got[0].first);

    // Another device: same account, never downloaded (version 0, no password).
    net->userdata.savever = 0;
    net->userdata.savepwd = "";
    Replies b;
    // Sends version 1 while the slot, already at 1, wants 2; the password is missing too.
    net->SaveData(record, b.callback());
    ASSERT_TRUE(b.wait());
    EXPECT_FALSE(b.got[0].first);
    EXPECT_EQ(b.errorcode(), ErrorCode::Resubmit);
    EXPECT_EQ(b.error(), "此帐号已在其它设备登陆");
    EXPECT_EQ(net->userdata.savever, 1);  // advanced although refused

    // A refusal with another "ver" reports nothing.
    slot.conflictVer = "2";
    Replies c;
    // Now version 2 is the number the slot expects, so the missing password alone causes the
    // refusal. The counter still moves from 1 to 2.
    net->SaveData(record, c.callback());
    // A callback that must not come can't be waited for, so the test pumps for a fixed time.
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(c.got.empty());
    EXPECT_EQ(net->userdata.savever, 2);
}

TEST_F(CloudSave, TheVersionCounterIs64BitAndStopsAtItsMaximum) {
    // A save whose version has passed the 32-bit range: the next upload sends
    // the following number, not an overflowed one.
    slot.version = std::numeric_limits<std::int32_t>::max();
    // Needed along with the version: for an empty blob the slot answers "no save" and leaves the
    // version out.
    slot.blob = SaveDocument::Write(json(record));
    Loaded loaded;
    net->LoadData<Record>(loaded.callback());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !loaded.got->empty(); }));
    EXPECT_EQ(net->userdata.savever, std::numeric_limits<std::int32_t>::max());
    Replies a;
    net->SaveData(record, a.callback());
    ASSERT_TRUE(a.wait());
    EXPECT_TRUE(a.got[0].first);
    EXPECT_EQ(slot.lastSent, "2147483648");

    // At the top of the range the counter stays where it is.
    net->userdata.savever = std::numeric_limits<std::int64_t>::max();
    Replies b;
    net->SaveData(record, b.callback());
    ASSERT_TRUE(b.wait());
    EXPECT_EQ(slot.lastSent, "9223372036854775807");
    EXPECT_EQ(net->userdata.savever, std::numeric_limits<std::int64_t>::max());
}

TEST_F(CloudSave, DownloadFailuresAndUnreadableBlobs) {
    struct Case {
        std::string reply;
        bool called;
        bool ok;
    };
    // A refusal with -2 reaches the callback as a failure. An unexpected code, a blob that can't
    // be decoded and a blob whose level has the wrong type leave the callback uncalled.
    const Case cases[] = {
        {R"({"code":-2})", true, false},
        {R"({"code":5})", false, false},
        {R"({"code":1,"gamedata_savever":3,"gamedata_pwd":"p","gamedata_data":"!!notbase64"})",
         false, false},
        {json{{"code", 1}, {"gamedata_data", SaveDocument::Write(json{{"level", "text"}})}}.dump(),
         false, false},
        {"RAW:unsigned", false, false},
    };
    for (const auto& c : cases) {
        // The handler refers to the current case, so it is replaced in each round.
        server.setHandler([&](const SeenRequest& r) {
            return r.path == "/s2/data.html" ? c.reply : std::string(R"({"code":1})");
        });
        Loaded loaded;
        net->LoadData<Record>(loaded.callback());
        if (c.called) {
            ASSERT_TRUE(testsupport::pumpUntil([&] { return !loaded.got->empty(); })) << c.reply;
            auto [ok, ret, rec] = loaded.got->at(0);
            EXPECT_EQ(ok, c.ok);
            // The client reports a lost connection here although the server did answer.
            EXPECT_EQ(ret->at("errorcode"), ErrorCode::NoNetwork);
            EXPECT_EQ(ret->at("error"), "您的网络不稳定,与服务器断开连接 1003");
            EXPECT_FALSE(rec);
        } else {
            pumpFor(std::chrono::milliseconds(200));
            EXPECT_TRUE(loaded.got->empty()) << c.reply;
        }
        // Clears this round's requests before the next handler is installed, so none is answered
        // with the wrong case.
        testsupport::drain();
    }
}

TEST(SaveDocumentFormat, RoundTripsAndRefusesDamagedBlobs) {
    const json record = {{"a", 1}, {"s", "日本 \"q\""}, {"list_x", {1.5, 2, 3}}};
    const std::string blob = SaveDocument::Write(record);
    auto back = SaveDocument::Read(blob);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back.value(), record);

    // The blob is standard Base64 of a gzip stream holding {"gamedata_data": record}.
    auto bytes = SaveDocument::Base64Decode(blob);
    ASSERT_TRUE(bytes.ok());
    ASSERT_GE(bytes.value().size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes.value()[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(bytes.value()[1]), 0x8b);
    // The second argument caps the inflated size, here at 1 MiB.
    auto doc = SaveDocument::Gunzip(bytes.value(), 1 << 20);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(json::parse(doc.value()), json({{"gamedata_data", record}}));

    EXPECT_EQ(SaveDocument::Base64Encode("ab"), "YWI=");
    EXPECT_EQ(SaveDocument::Base64Decode("YWI=").value(), "ab");
    // A line break inside the Base64 text is skipped.
    EXPECT_EQ(SaveDocument::Base64Decode("YW\nI=").value(), "ab");

    const std::string gz = bytes.value();
    // The entries fail at successive stages: Base64, gzip, then the JSON inside. Data after a
    // complete stream is refused too, not ignored.
    const std::string damaged[] = {
        "",
        "!!!!",
        "YWI",                                                            // not gzip
        SaveDocument::Base64Encode(gz.substr(0, gz.size() / 2)),          // truncated stream
        SaveDocument::Base64Encode(gz + "junk"),                          // data after the stream
        SaveDocument::Base64Encode(SaveDocument::Gzip("[1,2]")),          // not an object
        SaveDocument::Base64Encode(SaveDocument::Gzip("{\"other\":1}")),  // no entry
        SaveDocument::Base64Encode(SaveDocument::Gzip("{\"gamedata_data\":")),
    };
    for (const auto& d : damaged)
        EXPECT_FALSE(SaveDocument::Read(d).ok()) << d;

    // A small blob that inflates past the limit is refused.
    const std::string huge(SaveDocument::kMaxDocumentBytes + 1024, ' ');
    const std::string bomb = SaveDocument::Base64Encode(SaveDocument::Gzip(huge));
    EXPECT_LT(bomb.size(), 100000u);
    EXPECT_FALSE(SaveDocument::Read(bomb).ok());
}

}  // namespace

namespace {

// Covers quotes and non-ASCII text, fractions, a negative time, and lists with two entries and
// with one.
glintora::PlayerData samplePlayer() {
    glintora::PlayerData p;
    p.UserId = 42;
    p.UserName = "ann";
    p.NickName = "Ann 日本 \"q\"";
    p.setUpTime = 1766471400;
    p.isFirstLogin = false;
    p.TipsNum = 3.5;
    p.musicVolum = 0.25f;
    p.UnlockHightestLevel = 17;
    p.GrandPrizeEndTime = -5;
    p.UnlockHightestSpecialLevels.Add(1);
    p.UnlockHightestSpecialLevels.Add(2.5);
    p.UnlockHightestStrengthenLevels.Add(9);
    return p;
}

TEST_F(CloudSave, PlayerDataComesBackEqual) {
    const glintora::PlayerData player = samplePlayer();
    // A null callback is allowed; the load still stores the password.
    net->LoadData<glintora::PlayerData>(nullptr);  // fetch the save password first
    testsupport::drain();
    Replies saved;
    net->SaveData(player, saved.callback());
    ASSERT_TRUE(saved.wait());
    ASSERT_TRUE(saved.got[0].first);

    // Shared with the callback, which sets it only on success, so the wait below ends only with a
    // loaded record.
    auto got = std::make_shared<std::optional<glintora::PlayerData>>();
    net->LoadData<glintora::PlayerData>(
        [got](bool ok, const std::optional<json>&, const std::optional<glintora::PlayerData>& r) {
            if (ok)
                *got = r;
        });
    ASSERT_TRUE(testsupport::pumpUntil([&] { return got->has_value(); }));
    EXPECT_EQ(**got, player);
    EXPECT_EQ((*got)->UnlockHightestSpecialLevels.Count(), 2);
}

TEST(PlayerDataJson, LayoutDefaultsAndRefusals) {
    json j = samplePlayer();
    EXPECT_EQ(j.size(), 40u);
    EXPECT_EQ(j["NickName"], "Ann 日本 \"q\"");
    // The entry added as 1 is compared as a number, so 1 and 1.0 count as equal.
    EXPECT_EQ(j["UnlockHightestSpecialLevels"], json({1.0, 2.5}));

    glintora::PlayerData nan;
    // JSON has no number for NaN or infinity, so such values are written as text, NaN as "NaN",
    // and turned back when read.
    nan.TipsNum = std::numeric_limits<double>::quiet_NaN();
    nan.PassHighestLevel = -std::numeric_limits<double>::infinity();
    json k = nan;
    EXPECT_EQ(k["TipsNum"], "NaN");
    auto back = k.get<glintora::PlayerData>();
    // NaN is not equal to itself, so it needs isnan; the infinity can be compared directly.
    EXPECT_TRUE(std::isnan(back.TipsNum));
    EXPECT_EQ(back.PassHighestLevel, -std::numeric_limits<double>::infinity());

    // A member missing (an older record) keeps its default.
    json older = samplePlayer();
    older.erase("GuideStep");
    older.erase("UnlockHightestStrengthenLevels");
    auto fromOlder = older.get<glintora::PlayerData>();
    EXPECT_EQ(fromOlder.GuideStep, 0);
    EXPECT_EQ(fromOlder.UnlockHightestStrengthenLevels.Count(), 0);
    EXPECT_EQ(fromOlder.UserName, "ann");

    // Types are not converted: 1e3 is refused for being a floating-point number although it is
    // whole, and 4294967296 is 2 to the power 32, too large for 32 bits. Text is accepted for
    // TipsNum when it is "NaN", but not when it is "lots".
    const std::pair<const char*, json> wrong[] = {
        {"UserId", "12"},
        {"UserId", 1e3},
        {"UserId", 4294967296LL},
        {"isVip", 1},
        {"UserName", 5},
        {"UnlockHightestSpecialLevels", json::object()},
        {"UnlockHightestSpecialLevels", json({"x"})},
        {"TipsNum", "lots"},
    };
    for (const auto& [member, value] : wrong) {
        // Starts from a good record each time, so the one replaced member is what causes the
        // exception.
        json bad = samplePlayer();
        bad[member] = value;
        EXPECT_THROW(bad.get<glintora::PlayerData>(), std::exception) << member << "=" << value;
    }
    EXPECT_THROW(json::array().get<glintora::PlayerData>(), std::exception);
}

}  // namespace
