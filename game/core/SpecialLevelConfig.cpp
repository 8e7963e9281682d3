/*
 * Builds the seven special-level rows once, in a static local that list() hands out by reference,
 * keyed by id; id and Level differ from id 6 on.
 */
#include "game/core/SpecialLevelConfig.h"

namespace glintora {

const ConfigList<Class_SpecialLevelConfig>& SpecialLevelConfig::list() {
    static const ConfigList<Class_SpecialLevelConfig> rows(
        {
            // id, Level, Time
            {1, 1, 150},
            {2, 2, 150},
            {3, 3, 150},
            {4, 4, 150},
            {5, 5, 150},
            {6, 7, 150},  // there is no special screen 6
            {7, 8, 150},
        },
        [](const Class_SpecialLevelConfig& row) { return row.id; });
    return rows;
}

}  // namespace glintora
