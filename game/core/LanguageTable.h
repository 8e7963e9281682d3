#pragma once

// Every text the player reads, by id: compiled in, filled in ascending id
// order on first use, read-only afterwards.

#include <map>

#include "game/core/Class_LanguageTable.h"

namespace glintora {

class LanguageTable {
public:
    static const std::map<double, Class_LanguageTable>& list();
};

}  // namespace glintora
