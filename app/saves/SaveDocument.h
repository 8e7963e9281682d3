#pragma once

// The six save files of a data directory as one JSON document, for
// inspecting and repairing a player's saves by hand:
//
//   { "PlayerData": { "UserId": 0, "adid": "", ... },
//     "LevelConfig": { "1": 12.0, ... },            level -> picture
//     "TipsLevel": [ 3.0, ... ],
//     "LevelStarConfig": { "1": 3, ... }, "SpecialLevelStarsConfig": { ... },
//     "StrengthenLevelStarsConfig": { ... } }
//
// A missing file is null. Map keys are the level numbers' usual text
// ("1001", "2.5", "1E+15"); doubles are written with the shortest digits that
// read back to the same bits ("-0.0" keeps its sign; "NaN", "Infinity" and
// "-Infinity" are strings); 64-bit integers are exact.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace savestool {

class SaveDocument {
public:
    static engine::Result<std::string> Dump(const std::string& dir);
    // Checks the whole document first, then writes each file atomically; a
    // null entry removes that file.
    static engine::Status Write(const std::string& dir, std::string_view json);
};

}  // namespace savestool
