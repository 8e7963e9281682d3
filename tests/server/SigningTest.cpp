/*
 * Checks the signing helpers from the bottom up: digest, escaping, request query, then reply. A
 * request is signed over its values in field-name order, run together raw with the key at the end,
 * and the digest goes out as the last parameter. A reply carries its JSON and a signature split by
 * a separator, and the signature also depends on a time the caller supplies. Form_to_Http sorts
 * the form it is given, so the forms here are named variables whose order changes during a test.
 */
#include <gtest/gtest.h>

#include "game/server/Signing.h"

namespace {

using ZorvelFW::Form;
using ZorvelFW::Signing;
using Status = Signing::ReplyStatus;

// The signing key the servers speak, written out here so that a changed
// settings file cannot hide a wrong algorithm behind a matching change.
const std::string kKey = "tuvkrm%!)(40312*+*!%%";

TEST(Signing, Md5VectorsAreLowercaseHex) {
    EXPECT_EQ(Signing::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Signing::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Signing::md5("日本"), "4dbed2e657457884e67137d3514119b3");  // UTF-8 bytes
    // The same digest is the signature of an empty form further down: with no values to join, only
    // the key is hashed.
    EXPECT_EQ(Signing::md5(kKey), "4fb9c47967feb51f1b9a01eb946a67ff");
}

TEST(Signing, EscapesExactlyTheReservedSetSpacesAndNonPrintables) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The explicit length 3 keeps the leading zero byte, which would otherwise end the string at
    // once. Escapes use lowercase hex and work per byte, so the two-byte é gives two of them.
    const Case cases[] = {
        {"a b&c", "a+b%26c"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"-_.*()~", "-_.*()~"},
        {"AZaz09", "AZaz09"},
        {std::string("\x00\x1f\x7f", 3), "%00%1f%7f"},
        {"\t\n", "%09%0a"},
        {"é", "%c3%a9"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Signing::EscapeValue(c.in), c.out) << c.in;
    // Every printable byte not in the reserved set is copied.
    for (int c = 0x21; c <= 0x7E; ++c) {
        // Space (0x20) lies outside the loop because it turns into a plus sign. Of the 94 bytes
        // tried, 25 are reserved, which leaves letters, digits and -_.*()~ to pass unchanged.
        std::string one(1, static_cast<char>(c));
        bool reserved = std::string("@&;:<>=?\"'/\\!#%+$,{}|^[]`").find(one) != std::string::npos;
        EXPECT_EQ(Signing::EscapeValue(one) == one, !reserved) << one;
    }
}

TEST(Signing, FormToHttpSortsEscapesFiltersAndSigns) {
    Form empty;
    EXPECT_EQ(Signing::Form_to_Http(empty, {}, kKey), "&sign=4fb9c47967feb51f1b9a01eb946a67ff");

    // The values are joined without names or separators, so the signed text is 1, 1700001800 and
    // s21234 run together, followed by the key.
    Form time{{"uid", "s21234"}, {"time", "1700001800"}, {"sid", "1"}};
    EXPECT_EQ(Signing::Form_to_Http(time, {}, kKey),
              "&sid=1&time=1700001800&uid=s21234&sign=06d1a90e1a688a53c83d7a27beddef07");
    EXPECT_EQ(time.front().first, "sid");  // sorted in place

    // The raw value is signed; the escaped one is sent.
    Form spaced{{"v", "a b&c"}};
    EXPECT_EQ(Signing::Form_to_Http(spaced, {}, kKey),
              "&v=a+b%26c&sign=" + Signing::md5("a b&c" + kKey));

    // A filtered field stays out of the query but keeps its place in the signature.
    Form save{{"gamedata_mer", "m"},
              {"gamedata_data", "BLOB"},
              {"gamedata_bag2", "b2"},
              {"gamedata_bag", "b"}};
    // A name sorts before a longer one that starts with it, so the order is bag, bag2, data, mer
    // and the signed values read b, b2, BLOB, m.
    EXPECT_EQ(
        Signing::Form_to_Http(save, {"gamedata_data"}, kKey),
        "&gamedata_bag=b&gamedata_bag2=b2&gamedata_mer=m&sign=" + Signing::md5("bb2BLOBm" + kKey));
}

TEST(Signing, RequestSignatureMatchesTheQuerySignature) {
    Form form{{"time", "5"}, {"pass", "p w"}, {"gamedata_data", "x"}};
    // Building the query first leaves the form sorted as gamedata_data, pass, time, so
    // RequestSignature then reads x, "p w", 5. The filtered field counts in both signatures.
    std::string query = Signing::Form_to_Http(form, {"gamedata_data"}, kKey);
    EXPECT_TRUE(query.ends_with("&sign=" + Signing::RequestSignature(form, kKey)));
}

TEST(Signing, ReplyCheckTable) {
    const std::int64_t t = 1700001800;
    const std::string json = R"({"code":1})";
    const std::string sig = Signing::ReplySignature(json, t, kKey);
    EXPECT_EQ(sig, "03d34cfe503c9e23f170b027f324f688");
    // The digest contains letters, so its uppercase form differs and shows that the comparison is
    // case-sensitive.
    std::string upper = sig;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        std::string body;
        Status status;
    };
    // A body must split into exactly two non-empty pieces, which is why a lone signature after a
    // separator is malformed. The BadJson rows are correctly signed, so they get past the
    // signature check and fail on content: a bare word as key, a plain string instead of an object
    // or array, and an unclosed brace.
    const Case cases[] = {
        {"", Status::Empty},
        {json, Status::Malformed},
        {json + "|&&|" + sig + "|&&|x", Status::Malformed},
        {json + "|&&|" + sig + "|&&|" + sig, Status::Malformed},
        {"|&&|" + sig, Status::Malformed},
        {json + "|&&|" + upper, Status::BadSignature},
        {json + "|&&|" + Signing::ReplySignature(json, t + 1, kKey), Status::BadSignature},
        {json + "|&&|" + Signing::ReplySignature(json, t, "other"), Status::BadSignature},
        {json + " |&&|" + sig, Status::BadSignature},  // the JSON part is signed byte for byte
        {Signing::SignReply("{code:1}", t, kKey), Status::BadJson},
        {Signing::SignReply("\"text\"", t, kKey), Status::BadJson},
        {Signing::SignReply("{'a':1", t, kKey), Status::BadJson},
        {json + "|&&|" + sig, Status::Ok},
        // Empty pieces are dropped, so a trailing or doubled separator still splits in two.
        {json + "|&&||&&|" + sig + "|&&|", Status::Ok},
    };
    for (const auto& c : cases) {
        auto reply = Signing::CheckReply(c.body, t, kKey);
        EXPECT_EQ(reply.status, c.status) << c.body;
        if (c.status == Status::Ok) {
            // A list of pairs that each start with a string makes nlohmann build an object, here
            // {"code":1}, not an array.
            EXPECT_EQ(reply.json, nlohmann::json({{"code", 1}}));
        }
    }
}

TEST(Signing, BareArrayReplyArrivesAsList) {
    const std::int64_t t = 42;
    // Signing and checking must use the same time and key. The second element is written with
    // single quotes, which the reply parser takes as well.
    auto reply = Signing::CheckReply(
        Signing::SignReply(R"([{"code":"s1","id":1},{'code':'s2','id':2}])", t, kKey), t, kKey);
    ASSERT_EQ(reply.status, Status::Ok);
    // A reply whose top level is an array is wrapped in an object under "list", so callers can
    // read every accepted reply by key.
    ASSERT_TRUE(reply.json["list"].is_array());
    EXPECT_EQ(reply.json["list"].size(), 2u);
    EXPECT_EQ(reply.json["list"][1]["code"], "s2");
}

}  // namespace
