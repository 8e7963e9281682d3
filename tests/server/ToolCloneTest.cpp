/*
 * Checks that Tool::Clone copies between two unrelated record types by matching the names in their
 * Fields() lists. Source and Target overlap on purpose only in part, so one call covers plain
 * values, a nested record of another type, an owned record, a callback, and fields that have no
 * usable partner. Target's defaults are distinctive values, which makes an untouched field easy to
 * tell from a copied one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/server/Tool.h"

namespace {

using ZorvelFW::Field;
using ZorvelFW::Tool;

struct Inner {
    int hp = 0;
    std::string tag;
    // Pairs each name with a member pointer. The name string is what gets matched, so a member
    // left out of the tuple takes no part in a clone.
    static constexpr auto Fields() {
        return std::make_tuple(Field("hp", &Inner::hp), Field("tag", &Inner::tag));
    }
};

struct InnerView {  // another record type with an overlapping field
    int hp = -1;
    double extra = 7;
    static constexpr auto Fields() {
        return std::make_tuple(Field("hp", &InnerView::hp), Field("extra", &InnerView::extra));
    }
};

// The unique_ptr member makes this type non-copyable, so cloning has to go field by field.
struct Source {
    int level = 0;
    std::string name;
    std::vector<int> list_stars;
    Inner inner;
    std::unique_ptr<Inner> owned;
    std::function<int()> onDone;
    // Has no partner in Target, so its value goes nowhere and causes no error.
    double onlyHere = 0;
    std::string mismatched;
    static constexpr auto Fields() {
        return std::make_tuple(
            Field("level", &Source::level), Field("name", &Source::name),
            Field("list_stars", &Source::list_stars), Field("inner", &Source::inner),
            Field("owned", &Source::owned), Field("onDone", &Source::onDone),
            Field("onlyHere", &Source::onlyHere), Field("mismatched", &Source::mismatched));
    }
};

struct Target {
    long level = 0;  // a wider value type still takes the value
    std::string name;
    std::vector<int> list_stars;
    // Differs in type from Source's inner but has its own Fields(), so the clone goes into it: hp
    // is overwritten, extra stays, and the source's tag has nowhere to go.
    InnerView inner;
    std::unique_ptr<Inner> owned;
    std::function<int()> onDone;
    int mismatched = 5;  // a string does not go into an int: left alone
    int onlyThere = 9;
    static constexpr auto Fields() {
        return std::make_tuple(
            Field("level", &Target::level), Field("name", &Target::name),
            Field("list_stars", &Target::list_stars), Field("inner", &Target::inner),
            Field("owned", &Target::owned), Field("onDone", &Target::onDone),
            Field("mismatched", &Target::mismatched), Field("onlyThere", &Target::onlyThere));
    }
};

TEST(ToolClone, CopiesDeclaredFieldsByNameAndRecursesIntoRecords) {
    Source s;
    s.level = 12;
    s.name = "ann";
    s.list_stars = {1, 2, 3};
    s.inner = {40, "t"};
    s.owned = std::make_unique<Inner>(Inner{5, "o"});
    s.onDone = [] { return 42; };
    s.mismatched = "x";
    Target t;
    // The target's owned pointer is still null here, so the clone has to create the record it
    // points to.
    Tool::Clone(s, t);
    EXPECT_EQ(t.level, 12);
    EXPECT_EQ(t.name, "ann");
    EXPECT_EQ(t.list_stars, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.inner.hp, 40);
    EXPECT_EQ(t.inner.extra, 7);  // not in the source: kept
    ASSERT_TRUE(t.owned);
    EXPECT_EQ(t.owned->hp, 5);
    EXPECT_EQ(t.owned->tag, "o");
    EXPECT_NE(t.owned.get(), s.owned.get());  // a copy, not shared
    ASSERT_TRUE(t.onDone);
    EXPECT_EQ(t.onDone(), 42);
    EXPECT_EQ(t.mismatched, 5);
    EXPECT_EQ(t.onlyThere, 9);

    // By now the target owns a record from the first clone, so this second call tests clearing and
    // not just a pointer that was null all along.
    s.owned.reset();
    Tool::Clone(s, t);
    EXPECT_FALSE(t.owned);  // an empty source record empties the target
}

}  // namespace
