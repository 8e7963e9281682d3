#pragma once

#include <string>

namespace glintora {

// One store product. The game reads Id, Rewards, Price and itemAndID; the
// other columns are carried as the catalogue has them.
struct Class_PricingTable {
    double Id;         // the table key
    std::string Name;  // display name, or the token count for hint packs
    double Name_EN;    // language-table id of the title, 0 for none
    double Type;
    double Fron;
    double FristDouble;
    double reset;
    double Limit;
    double Rewards;  // hint tokens granted
    double Price;    // price shown, US dollars
    double Price_HKD;
    double OriginalPrice;
    double Sale;
    std::string itemIosID;  // store product id on iOS
    std::string itemAndID;  // store product id on Android
};

}  // namespace glintora
