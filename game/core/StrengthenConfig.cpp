/*
 * Builds the ten brain-teaser rows once, in a static local that list() hands out by reference,
 * keyed by id. In each row start1 is below start2, and TotalCount is start2 plus one.
 */
#include "game/core/StrengthenConfig.h"

namespace glintora {

const ConfigList<Class_StrengthenConfig>& StrengthenConfig::list() {
    static const ConfigList<Class_StrengthenConfig> rows(
        {
            // id, Level, start1, start2, TotalCount
            {1, 1, 1, 2, 3},
            {2, 2, 1, 2, 3},
            {3, 3, 2, 3, 4},
            {4, 4, 3, 4, 5},
            {5, 5, 3, 5, 6},
            {6, 6, 3, 5, 6},
            {7, 7, 5, 7, 8},
            {8, 8, 5, 7, 8},
            {9, 9, 5, 7, 8},
            {10, 10, 5, 7, 8},
        },
        [](const Class_StrengthenConfig& row) { return row.id; });
    return rows;
}

}  // namespace glintora
