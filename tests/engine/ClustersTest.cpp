/*
 * Steps through UTF-8 text by whole clusters and checks where a caret lands in aligned lines. The
 * table-driven test walks a text forwards and backwards, expects the same byte offsets from both
 * walks, and then probes the bytes inside each cluster. A separate test covers empty text and
 * offsets beyond the end. The caret test uses a fixed-width measurer, so its positions can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextMeasurer.h"
#include "engine/testing/FixedTextMeasurer.h"
#include "engine/text/Clusters.h"

namespace {

using namespace engine;

struct ClusterCase {
    const char* name;
    std::string text;
    std::vector<std::size_t> boundaries;  // after 0, up to and including text.size()
};

class Clusters : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(Clusters, NextAndPreviousStepOverWholeClusters) {
    const ClusterCase& c = GetParam();
    std::vector<std::size_t> forward;
    // The loop ends only if next moves forward from every offset below the size; a bad byte must
    // therefore count as a step too.
    for (std::size_t at = 0; at < c.text.size();) {
        at = clusters::next(c.text, at);
        forward.push_back(at);
    }
    EXPECT_EQ(forward, c.boundaries);
    std::vector<std::size_t> backward;
    for (std::size_t at = c.text.size(); at > 0;) {
        // Inserting at the front turns the backward walk into ascending order. The end of the text
        // is recorded and 0 is not, which matches `boundaries`.
        backward.insert(backward.begin(), at);
        at = clusters::previous(c.text, at);
    }
    EXPECT_EQ(backward, c.boundaries);
    // Every byte inside a cluster belongs to the cluster that starts before it.
    std::size_t begin = 0;
    for (std::size_t end : c.boundaries) {
        // For "e\xCC\x81x" bytes 0 to 2 have floor 0 and next 3, while byte 3 has floor 3 and next
        // 4.
        for (std::size_t b = begin; b < end; ++b) {
            EXPECT_EQ(clusters::floor(c.text, b), begin) << "byte " << b;
            EXPECT_EQ(clusters::next(c.text, b), end) << "byte " << b;
        }
        begin = end;
    }
}

// Offsets are bytes, not code points: the family is three 4-byte emoji and two 3-byte joiners,
// 4+3+4+3+4 = 18. Two literals are split because a digit or a "b" right after a hex escape would
// be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clusters,
    ::testing::Values(
        ClusterCase{"Ascii", "ab", {1, 2}}, ClusterCase{"CombiningAccent", "e\xCC\x81x", {3, 4}},
        ClusterCase{"ThaiMarksStayWithTheirLetter",
                    "\xE0\xB8\x81\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x81",
                    {9, 12}},
        ClusterCase{"ZwjFamily",
                    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!",
                    {18, 19}},
        ClusterCase{"SkinTone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xF0\x9F\x91\x8D", {8, 12}},
        ClusterCase{"FlagsPairUp",
                    "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
                    {8, 16}},
        ClusterCase{"Keycap",
                    "1\xEF\xB8\x8F\xE2\x83\xA3"
                    "2",
                    {7, 8}},
        ClusterCase{"CrLfIsOne", "a\r\nb", {1, 3, 4}},
        ClusterCase{"BadByteIsItsOwn",
                    "a\xFF"
                    "b",
                    {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClustersEdges, EmptyTextAndOffsetsPastTheEnd) {
    EXPECT_EQ(clusters::next("", 0), 0u);
    EXPECT_EQ(clusters::previous("", 0), 0u);
    // An offset past the end acts like the end itself: next stays at 2, floor gives 2, and
    // previous steps back to 1.
    EXPECT_EQ(clusters::next("ab", 9), 2u);
    EXPECT_EQ(clusters::previous("ab", 9), 1u);
    EXPECT_EQ(clusters::floor("ab", 9), 2u);
}

// The measurer's own caret placement (used without fonts): explicit lines,
// aligned like the drawn text.
TEST(CaretPlace, FollowsLinesAndAlignment) {
    FixedTextMeasurer m;  // 20 units a code point at size 40
    TextBlock b{"ab\ncde", {}, TextAlign::UpperLeft, false, {200, 200}};
    b.style.fontSize = 40;
    struct Case {
        TextAlign align;
        std::size_t offset;
        float x, top;
    };
    // Offset 2 is still the end of "ab"; offset 3, after the line break, starts "cde". For
    // MiddleCenter the two 40-unit lines begin at (200 - 80) / 2 = 60. Offset 4 is one code point
    // into a 60-unit line that starts at 70, so x is 90 and top is 100.
    const Case cases[] = {
        {TextAlign::UpperLeft, 0, 0, 0},       {TextAlign::UpperLeft, 2, 40, 0},
        {TextAlign::UpperLeft, 3, 0, 40},      {TextAlign::UpperLeft, 6, 60, 40},
        {TextAlign::MiddleCenter, 1, 100, 60}, {TextAlign::MiddleCenter, 4, 90, 100},
        {TextAlign::LowerRight, 2, 200, 120},  {TextAlign::LowerRight, 3, 140, 160},
    };
    for (const Case& c : cases) {
        b.align = c.align;
        const CaretPlace p = m.caretPlace(b, c.offset);
        EXPECT_FLOAT_EQ(p.x, c.x) << "offset " << c.offset;
        EXPECT_FLOAT_EQ(p.top, c.top) << "offset " << c.offset;
        EXPECT_FLOAT_EQ(p.height, 40);
    }
}

}  // namespace
