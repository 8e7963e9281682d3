#pragma once

namespace glintora {

// One find-items level.
struct Class_FindItemsConfig {
    double id;          // level number, the table key
    double Level;       // picture number: the screen is "UIFindItemsLevel" + Level
    double start1;      // items found for one star
    double start2;      // items found for two stars
    double TotalCount;  // items to find; all of them give three stars
};

}  // namespace glintora
