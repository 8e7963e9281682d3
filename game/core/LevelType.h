#pragma once

// The three kinds of level, each with its own table: find-items levels
// (FindItemsConfig), special levels (SpecialLevelConfig) and brain teasers
// (StrengthenConfig).

namespace glintora {

enum class LevelType : int {
    Normal = 0,
    Special = 1,
    Strengthen = 2,
};

}  // namespace glintora
