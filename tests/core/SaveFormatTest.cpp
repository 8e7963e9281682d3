// The encodings of the saved objects: exact bytes where the layout is known
// by heart, what a reader must tolerate, and what it must refuse. The full
// byte-for-byte comparison with .NET's BinaryFormatter lives in
// tests/interop.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/serialization/NrbfWriter.h"
#include "game/core/SaveFormat.h"

namespace {

using engine::NrbfBinaryType;
using engine::NrbfMember;
using engine::NrbfPrimitiveType;
using glintora::Dictionary;
using glintora::List;
using glintora::PlayerData;
using glintora::SaveFormat;

// Turns two hex digits into one byte, so "0b" becomes 11. An odd digit at the end is dropped, and
// a pair that does not start with a hex digit makes std::stoi throw.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// TipsLevel.txt holding [3, 1, 2.25, 1e15, -7] as BinaryFormatter writes it.
const std::string kTipsLevelSample = FromHex(
    "0001000000ffffffff010000000000000004010000007f53797374656d2e436f6c6c656374696f6e732e47656e6572"
    "69"
    "632e4c69737460315b5b53797374656d2e446f75626c652c206d73636f726c69622c2056657273696f6e3d342e302e"
    "30"
    "2e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6237376135633536313933"
    "34"
    "653038395d5d03000000065f6974656d73055f73697a65085f76657273696f6e070000060808090200000005000000"
    "05"
    "0000000f0200000008000000060000000000000840000000000000f03f000000000000024000003426f56b0c430000"
    "00"
    "0000001cc00000000000000000000000000000000000000000000000000b");

// The assembly names are shortened to "mscorlib", without the version and key that the sample
// above carries. The reader accepts both forms.
constexpr std::string_view kMapOfInt =
    "System.Collections.Generic.Dictionary`2[[System.Double, mscorlib],[System.Int32, mscorlib]]";

// Overwrites four bytes in place, so the later offsets stay valid. The value goes in with the
// host's byte order, which has to be little-endian to match the stream. The caller must keep
// offset + 4 within the string.
void Patch32(std::string& bytes, std::size_t offset, std::int32_t v) {
    std::memcpy(bytes.data() + offset, &v, 4);
}
void Patch64(std::string& bytes, std::size_t offset, double v) {
    std::memcpy(bytes.data() + offset, &v, 8);
}

TEST(SaveFormat, ListOfDoubleMatchesTheKnownFile) {
    // Five values sit in a backing array of eight, and the sample stores all eight slots, the last
    // three as zeros. Capacity 8 and version 5 are therefore part of the file and must survive a
    // load, or the next save would give other bytes.
    List<double> tips{3, 1, 2.25, 1e15, -7};
    EXPECT_TRUE(SaveFormat<List<double>>::Encode(tips) == kTipsLevelSample);
    auto read = SaveFormat<List<double>>::Decode(kTipsLevelSample);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_TRUE(read.value() == tips);
    EXPECT_EQ(read.value().Capacity(), 8);
    EXPECT_EQ(read.value().Version(), 5);
}

TEST(SaveFormat, StarMapLayout) {
    Dictionary<double, int> stars{{1001, 3}, {1002, 1}};
    const std::string bytes = SaveFormat<Dictionary<double, int>>::Encode(stars);
    // An assertion, because the fixed offsets below are read without a bounds check.
    ASSERT_EQ(bytes.size(), 1383u);
    const auto i32 = [&](std::size_t at) {
        std::int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // Version takes 4 bytes and the Comparer reference 5 (a tag and an id), which puts HashSize at
    // 0x2a6 + 9 = 0x2af.
    EXPECT_EQ(i32(0x2a6), 2);         // Version
    // HashSize is the number of buckets, not of entries: two entries lie in a table of three.
    EXPECT_EQ(i32(0x2af), 3);         // HashSize
    EXPECT_EQ(bytes[0x449], '\x04');  // the first pair in full ...
    EXPECT_EQ(i32(0x44a), -4);        // ... with a negative id
    // A ClassWithId record names an earlier object, here -4, whose member layout it reuses. The
    // second pair thus needs 21 bytes (tag 1, two ids 8, key 8, value 4) where the first takes
    // 264.
    EXPECT_EQ(bytes[0x551], '\x01');  // the second as ClassWithId
    EXPECT_EQ(i32(0x552), -5);
    EXPECT_EQ(i32(0x556), -4);
    EXPECT_EQ(bytes.back(), '\x0b');
}

TEST(SaveFormat, NeverFilledMapHasThreeMembersAndEmptiedMapFour) {
    Dictionary<double, double> fresh;
    Dictionary<double, double> emptied;
    // Adding and removing a key leaves the map empty but with its table allocated, and that is
    // what makes the encoder write the fourth member, KeyValuePairs.
    emptied.Add(1, 1);
    emptied.Remove(1);
    const std::string a = SaveFormat<Dictionary<double, double>>::Encode(fresh);
    const std::string b = SaveFormat<Dictionary<double, double>>::Encode(emptied);
    EXPECT_EQ(a.size(), 604u);
    EXPECT_EQ(a.find("KeyValuePairs"), std::string::npos);
    EXPECT_NE(b.find("KeyValuePairs"), std::string::npos);
    for (const std::string& bytes : {a, b}) {
        auto read = SaveFormat<Dictionary<double, double>>::Decode(bytes);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value().Count(), 0);
        const std::string again = SaveFormat<Dictionary<double, double>>::Encode(read.value());
        // Count is 0 for both maps, so comparing bytes is what shows that the reader keeps the
        // difference between never filled and emptied.
        EXPECT_TRUE(again == bytes);
    }
}

TEST(SaveFormat, FreshPlayerDataSharesTheEmptyStringAndTheEmptyStore) {
    // The searched bytes contain zeros, so the pattern is built with an explicit length of 14; as
    // a plain C string it would stop at the first zero. It ends inside the last reference, after
    // the low byte of its id.
    const std::string bytes = SaveFormat<PlayerData>::Encode(PlayerData{});
    EXPECT_EQ(bytes.size(), 1408u);
    // adid is string 3 ""; isOrganic; chanel and UserName refer to string 3.
    EXPECT_NE(
        bytes.find(std::string("\x06\x03\x00\x00\x00\x00\x01\x09\x03\x00\x00\x00\x09\x03", 14)),
        std::string::npos);
    auto read = SaveFormat<PlayerData>::Decode(bytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_TRUE(read.value() == PlayerData{});
}

TEST(SaveFormat, PlayerDataRoundTripsEveryField) {
    PlayerData p;
    p.UserId = -7;
    // A character outside the basic plane: four bytes in UTF-8, but a surrogate pair in UTF-16.
    p.adid = "ad-\xF0\x9F\x8E\xAE";
    p.UserName = p.adid;
    p.Password = p.adid;
    p.chanel = "x";
    p.NickName = "x";
    p.setUpTime = INT64_MIN;
    // Negative zero compares equal to zero, so the equality check below cannot see a lost sign;
    // the signbit check does.
    p.musicVolum = -0.0f;
    p.TipsNum = 0.1;
    p.version = "";
    // Nine values no longer fit into eight slots, so the capacity is 16 and has to come back as
    // 16, not as 9.
    for (int i = 0; i < 9; ++i)
        p.UnlockHightestStrengthenLevels.Add(i);
    auto read = SaveFormat<PlayerData>::Decode(SaveFormat<PlayerData>::Encode(p));
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_TRUE(read.value() == p);
    EXPECT_TRUE(std::signbit(read.value().musicVolum));
    EXPECT_EQ(read.value().UnlockHightestStrengthenLevels.Capacity(), 16);
}

TEST(SaveFormat, InvalidUtf8IsWrittenAsReplacementCharacter) {
    PlayerData p;
    p.NickName = "a\xED\xA0\x80z";  // a lone surrogate, as a broken encoder would give it
    auto read = SaveFormat<PlayerData>::Decode(SaveFormat<PlayerData>::Encode(p));
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().NickName, "a\xEF\xBF\xBDz");
}

// A PlayerData record of our own making with the members given.
std::string PlayerRecord(std::span<const NrbfMember> members, void (*values)(engine::NrbfWriter&)) {
    // Id 1 is the root object and id 2 the library, so objects written by the values callback have
    // to start at id 3.
    engine::NrbfWriter w;
    w.header(1);
    w.binaryLibrary(2, "glintora, Version=9.9.9.9, Culture=neutral, PublicKeyToken=null");
    w.classWithMembersAndTypes(1, "PlayerData", members, 2);
    // The stream stores values without names, so the callback must write them in the order and
    // with the types of members. It is a plain function pointer, so a lambda passed here cannot
    // capture anything.
    values(w);
    w.messageEnd();
    return std::move(w).bytes();
}

TEST(SaveFormat, PlayerDataByMemberNameWithFreshValuesForMissingOnes) {
    const NrbfMember members[] = {
        {"futureField", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int64},
        {"adid", NrbfBinaryType::String},
        {"curLanguage", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"UserName", NrbfBinaryType::String},
        {"NickName", NrbfBinaryType::Object},
    };
    const std::string bytes = PlayerRecord(members, [](engine::NrbfWriter& w) {
        // The reader has no field for this member but must still consume its 8 bytes, or the
        // values after it would be read from the wrong place.
        w.int64(1);
        // The string with id 3 does not exist yet at this point, so the reader has to resolve the
        // reference after it has read further.
        w.memberReference(3);  // defined later, in the next member
        w.int32(5);
        w.binaryObjectString(3, "later");
        // A null string is read as an empty one.
        w.objectNull();
    });
    auto read = SaveFormat<PlayerData>::Decode(bytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().adid, "later");
    EXPECT_EQ(read.value().UserName, "later");
    EXPECT_EQ(read.value().curLanguage, 5);
    EXPECT_EQ(read.value().NickName, "");
    // Members absent from the record keep the values of a fresh PlayerData and are not zeroed.
    EXPECT_EQ(read.value().musicVolum, 1.0f);
    EXPECT_EQ(read.value().version, "1.0.1");
}

TEST(SaveFormat, MapWithNullComparerReadsAsDefault) {
    engine::NrbfWriter w;
    w.header(1);
    const NrbfMember members[] = {{"Version", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
                                  {"Comparer", NrbfBinaryType::Object},
                                  {"HashSize", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
                                  {"KeyValuePairs", NrbfBinaryType::Object}};
    w.systemClassWithMembersAndTypes(1, kMapOfInt, members);
    w.int32(7);
    w.objectNull();
    w.int32(3);
    // The array follows the root record, so this too is a reference to an object defined later.
    w.memberReference(2);
    w.binaryArraySingle(2, 1, {"", NrbfBinaryType::SystemClass, {}, "KeyValuePair"});
    const NrbfMember pair[] = {{"key", NrbfBinaryType::Primitive, NrbfPrimitiveType::Double},
                               {"value", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32}};
    // Pairs are values inside the array and carry negative ids, as in the encoder's own output.
    w.systemClassWithMembersAndTypes(-3, "KeyValuePair", pair);
    w.float64(5);
    w.int32(2);
    w.messageEnd();
    auto read = SaveFormat<Dictionary<double, int>>::Decode(w.bytes());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_TRUE(read.value() == (Dictionary<double, int>{{5, 2}}));
    // The version comes from the file. Counting the single insertion during the load would give 1.
    EXPECT_EQ(read.value().Version(), 7);
}

// One input the decoder must reject. root selects the type it is decoded as, because the same
// bytes can be valid for one type and wrong for another.
struct Refusal {
    const char* what;
    std::string bytes;
    std::string error;  // a part of the message
    int root;           // 0 PlayerData, 1 List, 2 map to int, 3 map to double
};

std::vector<Refusal> Refusals() {
    std::vector<Refusal> cases;
    const std::string tips = kTipsLevelSample;
    const std::string stars = SaveFormat<Dictionary<double, int>>::Encode({{1001, 3}, {1002, 1}});
    const std::string player = SaveFormat<PlayerData>::Encode(PlayerData{});
    // Offset 17 is the first record after the header, which is one tag byte and four 32-bit
    // fields: 1 + 4 * 4 = 17.
    cases.push_back({"a list where PlayerData belongs", tips,
                     "NRBF SystemClassWithMembersAndTypes id 1 at offset 17: is "
                     "System.Collections.Generic.List`1",
                     0});
    cases.push_back(
        {"PlayerData where a list belongs", player, "is PlayerData, expected a List of Double", 1});
    cases.push_back({"a map to int where a map to double belongs", stars,
                     "expected a Dictionary of Double to System.Double", 3});
    std::string size = tips;
    // 0xbb is where _size lies in the sample. The array has 8 slots, so 9 is the smallest value
    // out of range.
    Patch32(size, 0xbb, 9);
    cases.push_back(
        {"_size beyond _items", size, "_size 9 out of range for _items of length 8", 1});
    Patch32(size, 0xbb, -1);
    cases.push_back({"negative _size", size, "_size -1 out of range", 1});
    std::string hash = stars;
    Patch32(hash, 0x2af, -1);
    cases.push_back({"negative HashSize", hash, "HashSize -1 is negative", 2});
    std::string twice = stars;
    // 0x55a is the key of the second pair, after its tag and two ids (0x551 + 1 + 4 + 4). Changing
    // 1002 to 1001 makes it equal to the first key.
    Patch64(twice, 0x55a, 1001);
    cases.push_back({"a key twice", twice, "a key occurs twice in KeyValuePairs", 2});
    // A known name with another width is refused, not narrowed, unlike an unknown name, which is
    // skipped.
    const NrbfMember wide[] = {
        {"curLanguage", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int64}};
    cases.push_back({"wrong primitive width",
                     PlayerRecord(wide, [](engine::NrbfWriter& w) { w.int64(1); }),
                     "member curLanguage is an Int64, expected Int32", 0});
    const NrbfMember listAsString[] = {{"UnlockHightestSpecialLevels", NrbfBinaryType::String}};
    cases.push_back(
        {"a string where a list belongs",
         PlayerRecord(listAsString, [](engine::NrbfWriter& w) { w.binaryObjectString(3, "x"); }),
         "is not a class, expected a List of Double", 0});
    {
        // A null Comparer is accepted but a missing one is not. KeyValuePairs is left out as well,
        // which is legal for a map that was never filled, so the error has to be about Comparer.
        engine::NrbfWriter w;
        w.header(1);
        const NrbfMember members[] = {
            {"Version", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
            {"HashSize", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32}};
        w.systemClassWithMembersAndTypes(1, kMapOfInt, members);
        w.int32(0);
        w.int32(0);
        w.messageEnd();
        cases.push_back({"a map without Comparer", w.bytes(), "no Comparer member", 2});
    }
    cases.push_back({"not a stream at all", "PlayerData", "NRBF", 0});
    return cases;
}

// Reduces the result to a string so that four unrelated result types can be checked in one loop.
// "accepted" contains none of the expected fragments, so an input that decodes by mistake fails
// the search.
template <class T>
std::string Outcome(const std::string& bytes) {
    auto r = SaveFormat<T>::Decode(bytes);
    return r.ok() ? "accepted" : r.error().message;
}

TEST(SaveFormat, RefusesWhatItCannotReadFaithfully) {
    for (const Refusal& c : Refusals()) {
        const std::string message = c.root == 0   ? Outcome<PlayerData>(c.bytes)
                                    : c.root == 1 ? Outcome<List<double>>(c.bytes)
                                    : c.root == 2 ? Outcome<Dictionary<double, int>>(c.bytes)
                                                  : Outcome<Dictionary<double, double>>(c.bytes);
        // EXPECT lets the loop go on to the remaining cases, and c.what tells which one failed.
        EXPECT_NE(message.find(c.error), std::string::npos) << c.what << ": " << message;
    }
}

}  // namespace
