/*
 * Parses hex colours of six or eight digits into bytes and rejects malformed text.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"

namespace {

TEST(Color, ParsesHexAndRejectsMalformedText) {
    auto c = engine::Color::fromHex("#FF800040");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->byteR(), 255);
    EXPECT_EQ(c->byteG(), 128);
    EXPECT_EQ(c->byteB(), 0);
    EXPECT_EQ(c->byteA(), 64);
    // The "#" is optional, lower case is accepted, and six digits mean full alpha.
    EXPECT_EQ(engine::Color::fromHex("00ff00")->byteA(), 255);
    for (const char* bad : {"", "#12345", "#1234567", "#GG0000", "#12 456"}) {
        EXPECT_FALSE(engine::Color::fromHex(bad).has_value()) << bad;
    }
}

}  // namespace
