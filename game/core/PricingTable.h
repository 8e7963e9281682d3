#pragma once

// The store products, keys 51000 to 51006. Compiled in, built on first use
// (safely from any thread), never changed afterwards.

#include "game/core/Class_PricingTable.h"
#include "game/core/ConfigList.h"

namespace glintora {

class PricingTable {
public:
    PricingTable() = delete;

    static const ConfigList<Class_PricingTable>& list();
};

}  // namespace glintora
