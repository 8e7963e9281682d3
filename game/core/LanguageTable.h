#pragma once

// Every text the player reads, by id: compiled in, filled in ascending id
// order on first use (safely from any thread), read-only afterwards.

#include "game/core/Class_LanguageTable.h"
#include "game/core/ConfigList.h"

namespace glintora {

class LanguageTable {
public:
    LanguageTable() = delete;

    static const ConfigList<Class_LanguageTable>& list();
};

}  // namespace glintora
