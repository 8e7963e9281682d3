#pragma once

// The brain-teaser levels, keys 1 to 10. Compiled in, built on first use
// (safely from any thread), never changed afterwards.

#include "game/core/Class_StrengthenConfig.h"
#include "game/core/ConfigList.h"

namespace glintora {

class StrengthenConfig {
public:
    StrengthenConfig() = delete;

    static const ConfigList<Class_StrengthenConfig>& list();
};

}  // namespace glintora
