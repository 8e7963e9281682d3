/*
 * Builds the level, star and hint tables in memory from the game's config tables, then saves them
 * beside the given player record.
 */
#include "ReturningPlayer.h"

#include "game/core/DataPath.h"
#include "game/core/FindItemsConfig.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"
#include "game/core/Tool.h"

namespace gametest {

bool WriteReturningPlayer(const glintora::PlayerData& record) {
    using glintora::DataPath;
    using glintora::Tool;
    glintora::Dictionary<double, double> levels;
    glintora::Dictionary<double, int> stars, special, strengthen;
    // Levels and stars share the row's key, so each mapped level has a star entry, starting at 0.
    // An empty table still yields a saved, empty map.
    for (const auto& [key, row] : glintora::FindItemsConfig::list()) {
        levels.Set(key, row.Level);
        stars.Set(key, 0);
    }
    for (const auto& [key, row] : glintora::SpecialLevelConfig::list())
        special.Set(key, 0);
    for (const auto& [key, row] : glintora::StrengthenConfig::list())
        strengthen.Set(key, 0);
    // The chain stops at the first failed save: files before it stay written and later ones are
    // not attempted.
    return Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record) &&
           Tool::UniversalSaveDataByBF(DataPath::LevelConfigFilePath(), levels) &&
           Tool::UniversalSaveDataByBF(DataPath::LevelStarConfigFilePath(), stars) &&
           Tool::UniversalSaveDataByBF(DataPath::SpecialLevelStarsConfigFilePath(), special) &&
           Tool::UniversalSaveDataByBF(DataPath::StrengthenLevelStarsConfigFilePath(),
                                       strengthen) &&
           Tool::UniversalSaveDataByBF(DataPath::TipsLevelFilePath(), glintora::List<double>{3});
}

}  // namespace gametest
