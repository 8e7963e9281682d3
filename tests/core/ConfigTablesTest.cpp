/*
 * Pins the contents of four configuration tables: row counts, key order, thresholds and product
 * data. Each test fetches a table through its list() accessor and compares rows, found by a double
 * key or met during iteration, with literals written out here. The compile-time checks at the top
 * fix the relative order of struct members, so moving a field breaks the build before any test
 * runs. A change to the table data has to be matched by a change to the literals below.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "game/core/FindItemsConfig.h"
#include "game/core/LevelType.h"
#include "game/core/PricingTable.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"

namespace glintora {
namespace {

// Rows keep the designed field order.
static_assert(offsetof(Class_FindItemsConfig, id) < offsetof(Class_FindItemsConfig, Level) &&
              offsetof(Class_FindItemsConfig, Level) < offsetof(Class_FindItemsConfig, start1) &&
              offsetof(Class_FindItemsConfig, start1) < offsetof(Class_FindItemsConfig, start2) &&
              offsetof(Class_FindItemsConfig, start2) <
                  offsetof(Class_FindItemsConfig, TotalCount));
static_assert(offsetof(Class_SpecialLevelConfig, Level) < offsetof(Class_SpecialLevelConfig, Time));
// The condition holds two separate chains, Name_EN to Rewards to Price and Sale to itemIosID to
// itemAndID. Nothing here fixes where Price stands relative to Sale.
static_assert(offsetof(Class_PricingTable, Name_EN) < offsetof(Class_PricingTable, Rewards) &&
              offsetof(Class_PricingTable, Rewards) < offsetof(Class_PricingTable, Price) &&
              offsetof(Class_PricingTable, Sale) < offsetof(Class_PricingTable, itemIosID) &&
              offsetof(Class_PricingTable, itemIosID) < offsetof(Class_PricingTable, itemAndID));

TEST(LevelTypeTest, Values) {
    EXPECT_EQ(static_cast<int>(LevelType::Normal), 0);
    EXPECT_EQ(static_cast<int>(LevelType::Special), 1);
    EXPECT_EQ(static_cast<int>(LevelType::Strengthen), 2);
}

// Keeps the list's own iteration order and does not sort, so comparing the result with Range fails
// on a wrong order as well as on a gap or an extra key.
template <class Row>
std::vector<double> KeysInOrder(const ConfigList<Row>& list) {
    std::vector<double> keys;
    for (const auto& [key, row] : list)
        keys.push_back(key);
    return keys;
}

// Both ends are included: Range(1, 7) yields seven keys. Whole numbers of this size are exact in a
// double, so the step of 1 hits last exactly and the vectors can be compared with ==. If first is
// greater than last the result is empty.
std::vector<double> Range(double first, double last) {
    std::vector<double> keys;
    for (double k = first; k <= last; ++k)
        keys.push_back(k);
    return keys;
}

// The first and the last key of every run of rows that share thresholds;
// the picture number steps with the key inside a run (downwards in 31-40 and
// 99-100).
TEST(FindItemsConfigTest, EveryRunAtBothEnds) {
    struct Spot {
        double key, Level, start1, start2, TotalCount;
    };
    // Only run ends are listed. Keys 9 and 13 carry Levels 12 and 16, so Level rises by one per
    // key between them, while from key 31 to key 40 it falls from 44 to 35. A run of a single key,
    // such as 61, appears once.
    const Spot spots[] = {
        {1, 10, 2, 3, 4},    {2, 11, 2, 3, 4},    {3, 9, 2, 3, 4},     {4, 7, 3, 4, 5},
        {5, 2, 3, 4, 5},     {6, 3, 3, 5, 6},     {7, 1, 3, 5, 6},     {8, 8, 4, 6, 7},
        {9, 12, 5, 7, 8},    {13, 16, 5, 7, 8},   {14, 18, 6, 9, 10},  {30, 34, 6, 9, 10},
        {31, 44, 6, 9, 10},  {40, 35, 6, 9, 10},  {41, 200, 6, 9, 9},  {48, 207, 6, 9, 9},
        {49, 208, 6, 9, 10}, {59, 218, 6, 9, 10}, {60, 221, 6, 9, 10}, {61, 222, 6, 9, 11},
        {62, 223, 6, 9, 10}, {63, 225, 6, 9, 10}, {66, 228, 6, 9, 10}, {67, 230, 6, 9, 11},
        {68, 231, 6, 9, 10}, {71, 234, 6, 9, 10}, {72, 235, 6, 9, 11}, {73, 236, 6, 9, 10},
        {74, 237, 6, 9, 11}, {75, 238, 6, 9, 10}, {82, 245, 6, 9, 10}, {83, 248, 6, 9, 10},
        {85, 250, 6, 9, 10}, {86, 251, 6, 9, 11}, {87, 252, 6, 9, 10}, {88, 253, 6, 9, 10},
        {89, 254, 6, 9, 11}, {90, 256, 6, 9, 10}, {91, 257, 6, 9, 10}, {92, 258, 6, 9, 11},
        {93, 259, 6, 9, 10}, {96, 262, 6, 9, 10}, {97, 17, 2, 3, 4},   {98, 4, 3, 5, 6},
        {99, 6, 3, 4, 5},    {100, 5, 3, 4, 5},
    };
    const auto& list = FindItemsConfig::list();
    for (const auto& s : spots) {
        // The cast to int makes the trace read "key 9"; std::to_string on the double would print
        // "key 9.000000".
        SCOPED_TRACE("key " + std::to_string(static_cast<int>(s.key)));
        const Class_FindItemsConfig* row = list.Find(s.key);
        // ASSERT leaves the test here, because the checks below dereference row.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, s.key);
        EXPECT_EQ(row->Level, s.Level);
        EXPECT_EQ(row->start1, s.start1);
        EXPECT_EQ(row->start2, s.start2);
        EXPECT_EQ(row->TotalCount, s.TotalCount);
    }
}

TEST(FindItemsConfigTest, HundredKeysInAscendingOrder) {
    const auto& list = FindItemsConfig::list();
    EXPECT_EQ(list.Count(), 100u);
    EXPECT_EQ(KeysInOrder(list), Range(1, 100));
    EXPECT_EQ(list.Find(31)->Level, 44);
    EXPECT_EQ(list.Find(40)->Level, 35);
    // 100.5 lies between no two rows but close to key 100, so it shows that a lookup does not
    // round or truncate its key.
    for (double missing : {0.0, 100.5, 101.0, -1.0})
        EXPECT_FALSE(list.ContainsKey(missing)) << missing;
    EXPECT_EQ(list.Find(101), nullptr);
    // Each row's key is its id, and the same table instance serves every use.
    for (const auto& [key, row] : list)
        EXPECT_EQ(key, row.id);
    // Compares addresses, so list() has to return a reference to one shared object; a table
    // rebuilt with equal contents would fail.
    EXPECT_EQ(&FindItemsConfig::list(), &list);
}

TEST(SpecialLevelConfigTest, SevenLevelsSkippingScreenSix) {
    const auto& list = SpecialLevelConfig::list();
    EXPECT_EQ(list.Count(), 7u);
    EXPECT_EQ(KeysInOrder(list), Range(1, 7));
    // Indexed by key - 1, with 6 left out: key 6 reads screens[5], which is 7.
    const double screens[] = {1, 2, 3, 4, 5, 7, 8};
    for (double key = 1; key <= 7; ++key) {
        const auto* row = list.Find(key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Level, screens[static_cast<int>(key) - 1]) << key;
        EXPECT_EQ(row->Time, 150) << key;
    }
    EXPECT_EQ(list.Find(6)->Level, 7) << "key 6 opens screen 7";
}

TEST(StrengthenConfigTest, TenLevelsWithTheirThresholds) {
    const auto& list = StrengthenConfig::list();
    EXPECT_EQ(list.Count(), 10u);
    EXPECT_EQ(KeysInOrder(list), Range(1, 10));
    struct Spot {
        double key, start1, start2, TotalCount;
    };
    // Keys 8 and 9 are not listed, so only the count and the key order above cover them.
    const Spot spots[] = {
        {1, 1, 2, 3}, {2, 1, 2, 3}, {3, 2, 3, 4}, {4, 3, 4, 5},
        {5, 3, 5, 6}, {6, 3, 5, 6}, {7, 5, 7, 8}, {10, 5, 7, 8},
    };
    for (const auto& s : spots) {
        const auto* row = list.Find(s.key);
        ASSERT_NE(row, nullptr) << s.key;
        EXPECT_EQ(row->Level, s.key);
        EXPECT_EQ(row->start1, s.start1) << s.key;
        EXPECT_EQ(row->start2, s.start2) << s.key;
        EXPECT_EQ(row->TotalCount, s.TotalCount) << s.key;
    }
}

TEST(PricingTableTest, SevenProducts) {
    struct Product {
        double Id;
        const char* Name;
        double Name_EN, Rewards, Price, Price_HKD;
        const char* android;
    };
    const Product products[] = {
        {51000, "移除广告", 1, 0, 3.99, 28, "com.tarnwick.and.gold0"},
        {51001, "超级优惠", 2, 10, 4.99, 0, "com.tarnwick.and.gold1"},
        {51002, "最佳选择", 3, 60, 7.99, 0, "com.tarnwick.and.gold2"},
        {51003, "10", 0, 10, 1.99, 0, "com.tarnwick.and.gold3"},
        {51004, "20", 0, 20, 2.99, 0, "com.tarnwick.and.gold4"},
        {51005, "40", 0, 40, 4.99, 0, "com.tarnwick.and.gold5"},
        {51006, "100", 0, 100, 9.99, 0, "com.tarnwick.and.gold6"},
    };
    const auto& list = PricingTable::list();
    // The loop below reads products[i++] for each row of the list, so a longer list would run past
    // the array; ASSERT stops before that.
    ASSERT_EQ(list.Count(), std::size(products));
    std::size_t i = 0;
    for (const auto& [key, row] : list) {
        const Product& p = products[i++];
        SCOPED_TRACE(p.android);
        EXPECT_EQ(key, p.Id);
        EXPECT_EQ(row.Id, p.Id);
        EXPECT_EQ(row.Name, p.Name);
        EXPECT_EQ(row.Name_EN, p.Name_EN);
        EXPECT_EQ(row.Rewards, p.Rewards);
        EXPECT_EQ(row.Price, p.Price);
        EXPECT_EQ(row.Price_HKD, p.Price_HKD);
        EXPECT_EQ(row.itemAndID, p.android);
        std::string ios = p.android;
        // The iOS id is derived from the Android one by swapping five characters, so an id ending
        // in ".and.gold0" must pair with one ending in ".ios.gold0". Each Android id has to
        // contain ".and.", since replace throws when given npos as its position.
        ios.replace(ios.find(".and."), 5, ".ios.");
        EXPECT_EQ(row.itemIosID, ios);
        EXPECT_EQ(row.Type, 5);
        // These six fields are expected to be zero in every product row.
        for (double carried :
             {row.Fron, row.FristDouble, row.reset, row.Limit, row.OriginalPrice, row.Sale}) {
            EXPECT_EQ(carried, 0);
        }
    }
    EXPECT_FALSE(list.ContainsKey(51007));
}

}  // namespace
}  // namespace glintora
