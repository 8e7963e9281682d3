#pragma once

// The special levels, keys 1 to 7. Compiled in, built on first use
// (safely from any thread), never changed afterwards.

#include "game/core/Class_SpecialLevelConfig.h"
#include "game/core/ConfigList.h"

namespace glintora {

class SpecialLevelConfig {
public:
    SpecialLevelConfig() = delete;

    static const ConfigList<Class_SpecialLevelConfig>& list();
};

}  // namespace glintora
