// The engine's own MD5 and Base64: the digests request signatures carry and
// the text cloud saves travel in, which the servers read back.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Base64.h"
#include "engine/core/Md5.h"

namespace {

using engine::Base64;
using engine::Md5;

// The first n letters of the alphabet repeated, so inputs of a chosen length are easy to make
// again: letters(28) ends in "zab".
std::string letters(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// MD5 works on 64-byte blocks and ends the message with one marker byte and an 8-byte length. 55
// bytes just fit, as 55 + 1 + 8 = 64, while 56 need a second block; 119 and 120 are the same
// border one block later.
TEST(Md5, MatchesTheReferenceDigestsAcrossBlockBoundaries) {
    struct Case {
        // A std::string and not a C string, because one input starts with a zero byte that would
        // end it at once.
        std::string input;
        const char* digest;
    };
    std::string allBytes;
    // The counter is an int because an unsigned char would wrap at 255 and never reach 256.
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    const Case cases[] = {
        // RFC 1321's test suite.
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Where the length no longer fits the last block, and whole blocks.
        {letters(55), "0d7ae056b2f015cd7dc67494efd658f1"},
        {letters(56), "31fcfb5165169eb55898e7e4cf34d19a"},
        {letters(63), "1b30c0670c15e7da3c2ba7bce77ebe99"},
        {letters(64), "a2eaf6295c32adc403865fd96a2f182b"},
        {letters(65), "eba2cce0ca8df47e62414a736b3105a2"},
        {letters(119), "b05187e08da41fa3ef16bd56afaafd99"},
        {letters(120), "62af9b597a9f55e16ab2b897387fc052"},
        {allBytes, "e2c865db4162bed963bfaa9ef6ac18f0"},  // bytes above 0x7F too
    };
    for (const Case& c : cases)
        EXPECT_EQ(Md5::hex(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(Base64, EncodesWithPaddingAndDecodesWhatItEncodes) {
    // Covers the three endings: one byte left over gives two padding signs, two bytes give one,
    // and whole groups of three give none.
    const std::pair<const char*, const char*> known[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : known) {
        EXPECT_EQ(Base64::encode(plain), encoded);
        auto back = Base64::decode(encoded);
        ASSERT_TRUE(back.ok()) << encoded;
        EXPECT_EQ(back.value(), plain);
    }
    std::string allBytes;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i)
            allBytes += static_cast<char>(i);
    for (std::size_t n = 0; n < 8; ++n) {
        // Cuts n bytes from both ends of the 768. The lengths 768, 766 and 764 leave 0, 1 and 2
        // over when divided by three, so all paddings occur, and the shifted start moves the byte
        // values through the places of a group.
        const std::string part = allBytes.substr(n, allBytes.size() - 2 * n);
        const std::string text = Base64::encode(part);
        // The output must stay in the standard alphabet and contain no line breaks, even for long
        // input.
        EXPECT_EQ(text.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(Base64::decode(text).value(), part);
    }
}

TEST(Base64, SkipsLineBreaksAndRefusesWhatIsNotWholePaddedGroups) {
    EXPECT_EQ(Base64::decode("Zm9v\nYmFy").value(), "foobar");
    EXPECT_EQ(Base64::decode(" Zm9v\r\n\tYg==\n").value(), "foob");
    EXPECT_EQ(Base64::decode("Zm9vYg==-ignored").value(), "foob") << "'-' ends the text";
    // In turn: groups that stop short, with or without padding, a single letter that cannot make a
    // byte, data after padding, and characters outside the alphabet. Only the dash ends the text
    // early; other foreign characters make the whole text invalid.
    for (const char* bad :
         {"Zm9", "Zm9vY", "Zg=", "Z===", "Zg==Zg==", "Zm=v", "Zm9v!", "Zm9v\"", "\xC3\xA9Zm9"}) {
        auto r = Base64::decode(bad);
        ASSERT_FALSE(r.ok()) << bad;
        // The message is the same whatever is wrong with the text.
        EXPECT_EQ(r.error().message, "Base64: invalid text");
    }
}

}  // namespace
