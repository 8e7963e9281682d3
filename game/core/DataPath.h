#pragma once

// Names of the save files and of the resource folders. Resource paths are
// relative to the resource root and carry no extension; the save file paths
// lie in the application's persistent data directory, read when asked for
// (the directory can be chosen at start-up).

#include <string>

namespace glintora {

class DataPath {
public:
    inline static const std::string ImagePath = "Image/";
    inline static const std::string AtlasPath = "Atlas/";
    inline static const std::string UIMainAtlas = "Atlas/UIMain";
    inline static const std::string SpecialLevelsAtlas = "Atlas/SpecialLevels";
    inline static const std::string StrengthenLevelsAtlas = "Atlas/StrengthenLevel";
    inline static const std::string PrefabPath = "Prefabs/";
    inline static const std::string UIPath = "Prefabs/UI/";
    inline static const std::string UISpecialLevel = "UISpecialLevel";
    inline static const std::string UIStrengThenLevel = "UIStrengThenLevel";
    inline static const std::string UIFindItemsLevel = "UIFindItemsLevel";
    inline static const std::string SpecialLevelsPath = "Prefabs/SpecialLevels/";
    inline static const std::string StrengThenLevelsPath = "Prefabs/StrengthenLevels/";
    inline static const std::string FindItemsLevelPath = "Prefabs/FindItems/";
    inline static const std::string imgCorrect = "Prefabs/imgCorrect";
    inline static const std::string imgWrong = "Prefabs/imgWrong";
    inline static const std::string imgEraser = "Prefabs/imgEraser";
    inline static const std::string TailingPath = "Prefabs/Prop/FireSpray";
    inline static const std::string MaterialsPath = "Materials/";

    // The six save files.
    static std::string LevelConfigFilePath();
    static std::string PlayerDataFilePath();
    static std::string TipsLevelFilePath();
    static std::string LevelStarConfigFilePath();
    static std::string SpecialLevelStarsConfigFilePath();
    static std::string StrengthenLevelStarsConfigFilePath();
};

}  // namespace glintora
