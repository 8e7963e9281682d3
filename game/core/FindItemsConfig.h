#pragma once

// The find-items levels, keys 1 to 100. Compiled in, built on first use
// (safely from any thread), never changed afterwards.

#include "game/core/Class_FindItemsConfig.h"
#include "game/core/ConfigList.h"

namespace glintora {

class FindItemsConfig {
public:
    FindItemsConfig() = delete;

    static const ConfigList<Class_FindItemsConfig>& list();
};

}  // namespace glintora
