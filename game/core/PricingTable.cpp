/*
 * Holds the store products as a constant table behind a single accessor.
 */
#include "game/core/PricingTable.h"

namespace glintora {

// Rows are filled by position, so a value's place decides its column: in row 51005 the ninth
// value, 40, is Rewards and the tenth, 4.99, is Price. The lambda at the end gives ConfigList the
// key of a row.
const ConfigList<Class_PricingTable>& PricingTable::list() {
    // Id, Name, Name_EN, Type, Fron, FristDouble, reset, Limit, Rewards, Price,
    // Price_HKD, OriginalPrice, Sale, itemIosID, itemAndID
    static const ConfigList<Class_PricingTable> rows(
        {
            {51000, "移除广告", 1, 5, 0, 0, 0, 0, 0, 3.99, 28, 0, 0, "com.tarnwick.ios.gold0",
             "com.tarnwick.and.gold0"},
            {51001, "超级优惠", 2, 5, 0, 0, 0, 0, 10, 4.99, 0, 0, 0, "com.tarnwick.ios.gold1",
             "com.tarnwick.and.gold1"},
            {51002, "最佳选择", 3, 5, 0, 0, 0, 0, 60, 7.99, 0, 0, 0, "com.tarnwick.ios.gold2",
             "com.tarnwick.and.gold2"},
            {51003, "10", 0, 5, 0, 0, 0, 0, 10, 1.99, 0, 0, 0, "com.tarnwick.ios.gold3",
             "com.tarnwick.and.gold3"},
            {51004, "20", 0, 5, 0, 0, 0, 0, 20, 2.99, 0, 0, 0, "com.tarnwick.ios.gold4",
             "com.tarnwick.and.gold4"},
            {51005, "40", 0, 5, 0, 0, 0, 0, 40, 4.99, 0, 0, 0, "com.tarnwick.ios.gold5",
             "com.tarnwick.and.gold5"},
            {51006, "100", 0, 5, 0, 0, 0, 0, 100, 9.99, 0, 0, 0, "com.tarnwick.ios.gold6",
             "com.tarnwick.and.gold6"},
        },
        [](const Class_PricingTable& row) { return row.Id; });
    // The table is a local static, so the reference stays good until the program shuts down.
    return rows;
}

}  // namespace glintora
