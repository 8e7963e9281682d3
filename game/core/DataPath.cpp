/*
 * Joins the persistent data directory with one fixed file name per save, through a single helper.
 * The string is built anew on each call, so a caller gets the directory in force at that moment.
 */
#include "game/core/DataPath.h"

#include "engine/platform/Application.h"

namespace glintora {

namespace {
// The separator is added here, so name carries no leading slash.
std::string InDataDirectory(const char* name) {
    return engine::Application::persistentDataPath() + "/" + name;
}
}  // namespace

std::string DataPath::LevelConfigFilePath() {
    return InDataDirectory("LevelConfig.txt");
}
std::string DataPath::PlayerDataFilePath() {
    return InDataDirectory("PlayerData.txt");
}
std::string DataPath::TipsLevelFilePath() {
    return InDataDirectory("TipsLevel.txt");
}
std::string DataPath::LevelStarConfigFilePath() {
    return InDataDirectory("LevelStarConfig.txt");
}
std::string DataPath::SpecialLevelStarsConfigFilePath() {
    return InDataDirectory("SpecialLevelStarsConfig.txt");
}
std::string DataPath::StrengthenLevelStarsConfigFilePath() {
    return InDataDirectory("StrengthenLevelStarsConfig.txt");
}

}  // namespace glintora
