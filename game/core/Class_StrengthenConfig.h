#pragma once

namespace glintora {

// One brain-teaser level.
struct Class_StrengthenConfig {
    double id;          // level number, the table key
    double Level;       // screen number: the screen is "UIStrengThenLevel" + Level
    double start1;      // items found for one star
    double start2;      // items found for two stars
    double TotalCount;  // items to find; all of them give three stars
};

}  // namespace glintora
