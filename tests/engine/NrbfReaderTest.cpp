// The generic MS-NRBF reader: what it accepts (the constructs .NET's
// BinaryFormatter writes) and one table of malformed streams with the error
// each must produce. Streams are built byte by byte so that every offset in
// an expected message can be checked against the layout.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/serialization/NrbfClassLayout.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

namespace {

using engine::NrbfObjectKind;
using engine::NrbfPrimitiveType;
using engine::NrbfReader;

// Raw bytes, little-endian.
struct Bytes {
    // The builders append here and return *this, so a whole stream can be written as one chain.
    std::string s;
    Bytes& u8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Goes through unsigned, lowest byte first, so negative ids come out in two's complement: -8
    // becomes F8 FF FF FF.
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // Copies the bit pattern, so -0.0 keeps its sign: seven zero bytes, then 80.
    Bytes& f64(double v) {
        std::uint64_t b = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            s.push_back(static_cast<char>((b >> (8 * i)) & 0xFF));
        return *this;
    }
    // The prefix comes from the engine's own NrbfWriter, so these tests depend on that class too.
    // A one-letter name takes two bytes, 01 and the letter. Prefixes that don't match their text
    // can't be made here; the malformed cases write those with u8 and raw.
    Bytes& str(std::string_view text) {  // length-prefixed
        engine::NrbfWriter w;
        w.lengthPrefixedString(text);
        s += w.bytes();
        return *this;
    }
    Bytes& raw(std::string_view b) {
        s += b;
        return *this;
    }
    // The 17-byte header.
    Bytes& header(std::int32_t root = 1, std::int32_t major = 1) {
        // After the type byte come root id, header id, major and minor version. One byte and four
        // Int32 make 17, so the first record after a header starts at offset 17.
        return u8(0).i32(root).i32(-1).i32(major).i32(0);
    }
    // SystemClassWithMembersAndTypes `id` "C" with one member "a" of type
    // String; its value record follows.
    Bytes& stringHolder(std::int32_t id) { return u8(4).i32(id).str("C").i32(1).str("a").u8(1); }
    // ... with one Int32 member "n" and its value.
    Bytes& intHolder(std::int32_t id, std::int32_t v) {
        // Type 0 marks a primitive member and 8 says Int32, so the value follows as four bare
        // bytes with no record of its own. The record takes 19 bytes; behind a header, the next
        // one starts at 36.
        return u8(4).i32(id).str("I").i32(1).str("n").u8(0).u8(8).i32(v);
    }
    Bytes& end() { return u8(11); }
};

// A stream with what BinaryFormatter writes: forward references, shared
// strings, negative and gapped ids, a library declared in place,
// ClassWithId, a struct array, a primitive array referenced before it
// appears, an Object member holding a typed primitive, and bytes after
// MessageEnd (ignored). `rootClass` and `secondName` vary its first class
// record.
std::string WhatBinaryFormatterWrites(std::string_view rootClass = "Root",
                                      std::string_view secondName = "s2") {
    Bytes b;
    b.header(1);
    b.u8(12).i32(2).str("Lib, Version=1.0.0.0");  // BinaryLibrary 2
    b.u8(5).i32(1).str(rootClass).i32(5);         // ClassWithMembersAndTypes 1
    b.str("s1").str(secondName).str("items").str("pairs").str("boxed");
    // All five binary types come first, as one run of bytes. Extra information then follows only
    // for the members that need it: the element type for items and the class name for pairs.
    // String and Object add none.
    b.u8(1).u8(1).u8(7).u8(3).u8(2);  // String String PrimitiveArray SystemClass Object
    b.u8(6).str("P[]");               // items: Double; pairs: class name
    b.i32(2);                         // library id
    b.u8(6).i32(3).str("h\xC3\xA9");  // s1 = BinaryObjectString 3 "hé"
    b.u8(9).i32(3);                   // s2 = MemberReference 3 (shared)
    b.u8(9).i32(20);                  // items -> 20, defined later
    b.u8(9).i32(7);                   // pairs -> 7, defined later
    b.u8(8).u8(8).i32(-5);            // boxed = MemberPrimitiveTyped Int32
    b.u8(7).i32(7).u8(0).i32(1).i32(2).u8(3).str("P");                // BinaryArray 7 of 2 "P"
    b.u8(4).i32(-8).str("P").i32(1).str("key").u8(0).u8(6).f64(1.5);  // [0] id -8
    // Gives -8 as its metadata id and so repeats no member list; only its own id and the value of
    // key are written.
    b.u8(1).i32(-9).i32(-8).f64(2.5);                                 // [1] ClassWithId -9
    b.u8(15).i32(20).i32(3).u8(6).f64(1).f64(-0.0).f64(3);            // ArraySinglePrimitive 20
    b.end().raw("trailing garbage");
    return b.s;
}

TEST(NrbfReader, ResolvesWhatBinaryFormatterWrites) {
    const std::string stream = WhatBinaryFormatterWrites();
    auto r = NrbfReader::read(stream);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const engine::NrbfGraph& g = r.value();
    const engine::NrbfObject* root = g.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(g.classOf(*root).name, "Root");
    EXPECT_EQ(g.classOf(*root).library, "Lib, Version=1.0.0.0");
    const engine::NrbfObject* s1 = g.deref(*g.member(*root, "s1"));
    const engine::NrbfObject* s2 = g.deref(*g.member(*root, "s2"));
    ASSERT_NE(s1, nullptr);
    // Compares pointers, not text: s2 refers to id 3, so both members must lead to one object.
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(s1->text, "h\xC3\xA9");
    const engine::NrbfObject* items = g.deref(*g.member(*root, "items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->kind, NrbfObjectKind::PrimitiveArray);
    const std::vector<double> values = g.doubles(*items);
    ASSERT_EQ(values.size(), 3u);
    // -0.0 == 0.0 is true, so comparing values would miss a lost sign.
    EXPECT_TRUE(std::signbit(values[1]));
    EXPECT_TRUE(g.member(*root, "boxed")->is(NrbfPrimitiveType::Int32));
    EXPECT_EQ(g.member(*root, "boxed")->asInt32(), -5);
    const engine::NrbfObject* pairs = g.deref(*g.member(*root, "pairs"));
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(pairs->count, 2u);
    const engine::NrbfObject* second = g.deref(g.values(*pairs)[1]);
    ASSERT_NE(second, nullptr);
    // This element was written as ClassWithId: its class and the member name key must come from
    // record -8, while 2.5 is its own.
    EXPECT_EQ(second->id, -9);
    EXPECT_EQ(g.classOf(*second).name, "P");
    EXPECT_EQ(g.member(*second, "key")->asDouble(), 2.5);
}

// Every class's members as a comparable text: names, binary types,
// primitive types, class names and library ids.
std::string MemberListsOf(const engine::NrbfGraph& g) {
    std::string out;
    // One line per class in the graph's order, members by index. Comparing the whole text
    // therefore also catches a change in order or count.
    for (const engine::NrbfClassInfo& c : g.classes()) {
        out += std::string(c.name) + ":";
        for (std::size_t i = 0; i < c.memberCount; ++i) {
            const engine::NrbfMemberType& t = g.memberType(c, i);
            out += " " + std::string(g.memberName(c, i)) + "/" +
                   std::to_string(static_cast<int>(t.type)) + "/" +
                   std::to_string(static_cast<int>(t.primitive)) + "/" + std::string(t.className) +
                   "/" + std::to_string(t.libraryId);
        }
        out += "\n";
    }
    return out;
}

// Known layouts change nothing but speed: a stream that matches reads the
// same members (viewing its own bytes, so the layouts' source may go away);
// a stream whose class name or any member name differs is read member by
// member, as without layouts, and still validated.
TEST(NrbfReader, KnownClassLayoutsReadTheSameMembersAndFallBackOnAnyDifference) {
    std::vector<engine::NrbfClassLayout> layouts;
    {
        // source is destroyed at the end of this block while layouts live on, so the reads below
        // use layouts whose stream is gone.
        const std::string source = WhatBinaryFormatterWrites();
        auto made = engine::NrbfClassLayout::fromStream(source);
        ASSERT_TRUE(made) << made.error().message;
        layouts = std::move(made).value();
    }
    ASSERT_EQ(layouts.size(), 2u);  // "Root" and "P"
    EXPECT_EQ(layouts[0].className(), "Root");
    EXPECT_EQ(layouts[0].memberCount(), 5u);

    struct Case {
        const char* what;
        std::string stream;
        const char* memberName;  // Root's second member as read
    };
    // The changed names keep their length, s9 for s2 and Rooo for Root. Every offset stays the
    // same, and only the bytes of the names tell the streams apart.
    const Case cases[] = {
        {"the layout's own stream", WhatBinaryFormatterWrites(), "s2"},
        {"another member name", WhatBinaryFormatterWrites("Root", "s9"), "s9"},
        {"another class name", WhatBinaryFormatterWrites("Rooo"), "s2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto plain = NrbfReader::read(c.stream);
        auto fast = NrbfReader::read(c.stream, layouts);
        ASSERT_TRUE(plain) << plain.error().message;
        ASSERT_TRUE(fast) << fast.error().message;
        EXPECT_EQ(MemberListsOf(fast.value()), MemberListsOf(plain.value()));
        const engine::NrbfGraph& g = fast.value();
        EXPECT_EQ(g.memberName(g.classOf(*g.root()), 1), c.memberName);
        // boxed is Root's last member, so it reads as -5 only if the reader left the class record
        // and the values before it at the right positions.
        EXPECT_EQ(g.member(*g.root(), "boxed")->asInt32(), -5);
    }

    // A member name that is not UTF-8 does not match and is still refused.
    std::string badName = WhatBinaryFormatterWrites("Root", "s9");
    // C3 opens a two-byte sequence and "(" can't continue it. Two bytes replace two, so the name's
    // length prefix still holds and the encoding is the only thing wrong.
    badName.replace(badName.find("s9"), 2, "\xC3(");
    auto bad = NrbfReader::read(badName, layouts);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().message.find("invalid UTF-8"), std::string::npos) << bad.error().message;
}

TEST(NrbfReader, ExpandsNullRunsInObjectArrays) {
    Bytes b;
    // The length counts elements, not records: one string, a run of 3 nulls and one reference fill
    // the 5 slots.
    b.header(1).u8(16).i32(1).i32(5);                   // ArraySingleObject of 5
    b.u8(6).i32(2).str("a").u8(13).u8(3).u8(9).i32(2);  // "a", 3 nulls, a reference to "a"
    b.end();
    auto r = NrbfReader::read(b.s);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto elements = r.value().values(*r.value().root());
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_TRUE(elements[1].isNull() && elements[2].isNull() && elements[3].isNull());
    EXPECT_EQ(elements[4].ref, 2);
}

// The first offset in a message is where the named record starts. The detail may add the offset of
// the failing byte: for the truncated member value the record is at 17 and the read stops at 32.
struct Malformed {
    const char* what;
    std::string bytes;
    std::string error;  // the whole message
};

std::vector<Malformed> MalformedStreams() {
    std::vector<Malformed> cases;
    // b is often the end of a chain on a temporary Bytes, which lives only until the calling
    // statement ends. Copying b.s into the case keeps the bytes.
    const auto add = [&](const char* what, const Bytes& b, std::string error) {
        cases.push_back({what, b.s, std::move(error)});
    };
    add("empty", Bytes{}, "NRBF SerializedStreamHeader at offset 0: empty stream");
    add("no header", Bytes{}.intHolder(1, 0).end(),
        "NRBF SystemClassWithMembersAndTypes at offset 0: a stream must start with "
        "SerializedStreamHeader");
    add("truncated header", Bytes{}.u8(0).i32(1),
        "NRBF SerializedStreamHeader at offset 0: truncated: needs 4 more bytes at offset 5, 0 "
        "left");
    add("format version 2", Bytes{}.header(1, 2).end(),
        "NRBF SerializedStreamHeader at offset 0: unsupported format version 2.0");
    // 17 + 19 = 36 is the length of the stream, so the error points just past the last byte.
    add("no MessageEnd", Bytes{}.header().intHolder(1, 0),
        "NRBF MessageEnd at offset 36: truncated: the stream ends without MessageEnd");
    // The header's 17 bytes and 15 of class description put the value at 32, where only one of its
    // four bytes exists.
    add("truncated member value",
        Bytes{}.header().u8(4).i32(1).str("I").i32(1).str("n").u8(0).u8(8).u8(1),
        "NRBF SystemClassWithMembersAndTypes at offset 17: truncated: needs 4 more bytes at offset "
        "32, 1 left");
    add("unknown record type", Bytes{}.header().u8(0x63).end(),
        "NRBF unknown record type at offset 17: record type 99 not expected here");
    add("method call record", Bytes{}.header().u8(21).end(),
        "NRBF MethodCall at offset 17: record type 21 not expected here");
    add("member reference at the top level", Bytes{}.header().u8(9).i32(1).end(),
        "NRBF MemberReference at offset 17: record type 9 not expected here");
    add("class without member types", Bytes{}.header().u8(2).i32(1).str("C").i32(0).end(),
        "NRBF SystemClassWithMembers at offset 17: class records without member types are not "
        "supported");
    add("second header", Bytes{}.header().header().end(),
        "NRBF SerializedStreamHeader at offset 17: a second header");
    // Forward references are legal, so a missing id is certain only once the stream has ended. The
    // message must still point back at the reference, at 17 + 14 = 31.
    add("reference to a missing id", Bytes{}.header().stringHolder(1).u8(9).i32(9).end(),
        "NRBF MemberReference at offset 31: reference to id 9, which no record defines");
    add("root id names no object", Bytes{}.header(5).intHolder(1, 0).end(),
        "NRBF SerializedStreamHeader at offset 0: root id 5 names no object");
    add("duplicate object id", Bytes{}.header().intHolder(1, 0).u8(6).i32(1).str("x").end(),
        "NRBF BinaryObjectString at offset 36: duplicate object id 1, already used at offset 17");
    add("object id 0", Bytes{}.header().u8(6).i32(0).str("x").end(),
        "NRBF BinaryObjectString at offset 17: object id 0 is not valid");
    add("duplicate library id",
        Bytes{}.header().u8(12).i32(2).str("A").u8(12).i32(2).str("B").end(),
        "NRBF BinaryLibrary at offset 24: duplicate library id 2");
    // The 4 bytes left are abc and the MessageEnd byte, which counts like any other byte.
    add("string longer than the stream", Bytes{}.header().u8(6).i32(2).u8(100).raw("abc").end(),
        "NRBF BinaryObjectString at offset 17: string length 100 out of range: only 4 bytes left");
    // Four bytes with the high bit set carry 28 bits and the fifth adds 7 more, too many for a
    // 32-bit length.
    add("length prefix of five bytes too big",
        Bytes{}.header().u8(6).i32(2).raw("\xff\xff\xff\xff\x7f").end(),
        "NRBF BinaryObjectString at offset 17: string length prefix out of range");
    // The text starts at 17 + 1 + 4 + 1 = 23. The a is valid; C3 at 24 lacks its continuation
    // byte.
    add("invalid UTF-8", Bytes{}.header().u8(6).i32(2).u8(3).raw("a\xC3(").end(),
        "NRBF BinaryObjectString at offset 17: invalid UTF-8 at offset 24");
    // ED A0 80 has the form of a three-byte sequence but decodes to U+D800, a surrogate, which
    // UTF-8 does not allow.
    add("encoded surrogate", Bytes{}.header().u8(6).i32(2).u8(3).raw("\xED\xA0\x80").end(),
        "NRBF BinaryObjectString at offset 17: invalid UTF-8 at offset 23");
    add("member count beyond the stream", Bytes{}.header().u8(4).i32(1).str("C").i32(1000000).end(),
        "NRBF SystemClassWithMembersAndTypes at offset 17: member count 1000000 out of range: only "
        "1 bytes left");
    add("negative member count", Bytes{}.header().u8(4).i32(1).str("C").i32(-1).end(),
        "NRBF SystemClassWithMembersAndTypes at offset 17: member count -1 is negative");
    add("unknown binary type", Bytes{}.header().u8(4).i32(1).str("C").i32(1).str("a").u8(9).end(),
        "NRBF SystemClassWithMembersAndTypes at offset 17: unknown binary type 9");
    add("unknown primitive type",
        Bytes{}.header().u8(4).i32(1).str("C").i32(1).str("a").u8(0).u8(4).end(),
        "NRBF SystemClassWithMembersAndTypes at offset 17: unknown primitive type 4");
    add("ClassWithId before its class", Bytes{}.header().u8(1).i32(1).i32(5).end(),
        "NRBF ClassWithId at offset 17: metadata id 5 names no earlier class record");
    add("class of an undeclared library",
        Bytes{}.header().u8(5).i32(1).str("C").i32(0).i32(3).end(),
        "NRBF ClassWithMembersAndTypes at offset 17: library id 3 names no earlier BinaryLibrary");
    // 268435456 doubles of 8 bytes are 2147483648 bytes, one more than std::int32_t can hold, so
    // the size has to be computed in a wider type to give this message.
    add("primitive array longer than the stream",
        Bytes{}.header().u8(15).i32(1).i32(1 << 28).u8(6).end(),
        "NRBF ArraySinglePrimitive at offset 17: array length 268435456 out of range: 2147483648 "
        "bytes of elements, "
        "1 left");
    add("negative array length", Bytes{}.header().u8(15).i32(1).i32(-1).u8(6).end(),
        "NRBF ArraySinglePrimitive at offset 17: array length -1 is negative");
    add("array of rank 0", Bytes{}.header().u8(7).i32(1).u8(0).i32(0).end(),
        "NRBF BinaryArray at offset 17: rank 0 out of range");
    add("null run longer than the array", Bytes{}.header().u8(16).i32(1).i32(2).u8(13).u8(5).end(),
        "NRBF ObjectNullMultiple256 at offset 26: null run of 5 exceeds the 2 elements left in the "
        "array");
    add("null run as a member value", Bytes{}.header().stringHolder(1).u8(13).u8(1).end(),
        "NRBF ObjectNullMultiple256 at offset 31: a null run is only valid inside an array");
    // The run is exactly as long as the array, so the check for overlong runs does not apply. A
    // limit tied to the stream's size has to refuse it.
    add("billions of nulls in ten bytes",
        Bytes{}.header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(),
        "NRBF ArraySingleObject at offset 17: element count out of range for a stream this size");
    {
        Bytes deep;
        deep.header();
        // Each record is 14 bytes and the next one is its member value, so the levels start at 17,
        // 31, 45 and so on. Offset 927 is 17 + 65 * 14: the 66th nested object is refused, before
        // the 100 written here are reached.
        for (int i = 0; i < 100; ++i)
            deep.u8(4).i32(i + 1).str("N").i32(1).str("n").u8(2);  // Object member, in place
        deep.u8(10).end();
        add("objects nested without end", deep,
            "NRBF SystemClassWithMembersAndTypes at offset 927: objects nested too deeply");
    }
    return cases;
}

TEST(NrbfReader, RejectsMalformedStreamsNamingRecordAndOffset) {
    for (const Malformed& c : MalformedStreams()) {
        auto r = NrbfReader::read(c.bytes);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error().message, c.error) << c.what;
    }
}

TEST(NrbfReader, RejectsEveryTruncationOfAValidStream) {
    Bytes b;
    b.header().stringHolder(1).u8(6).i32(2).str("text").u8(15).i32(3).i32(2).u8(6).f64(1).f64(2);
    b.u8(7).i32(4).u8(0).i32(1).i32(1).u8(1).u8(9).i32(2).end();
    // If the whole stream were invalid, every prefix could fail for that reason and the loop would
    // prove nothing.
    ASSERT_TRUE(NrbfReader::read(b.s).ok());
    // Runs from the empty stream to 87 of the 88 bytes. The longest prefix lacks only MessageEnd,
    // so complete objects without it must be refused too.
    for (std::size_t n = 0; n < b.s.size(); ++n) {
        auto r = NrbfReader::read(std::string_view(b.s).substr(0, n));
        ASSERT_FALSE(r.ok()) << "prefix of " << n << " bytes";
        EXPECT_NE(r.error().message.find("at offset"), std::string::npos) << r.error().message;
    }
}

}  // namespace
