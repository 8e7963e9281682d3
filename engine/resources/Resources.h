#pragma once

// Content loaded by path without extension, relative to the content folder
// ("Prefabs/UI/UITips" is content/Prefabs/UI/UITips.json). Loaded assets
// are cached and shared; unloadUnusedAssets drops those nothing holds any
// more. A missing path is an Error value naming the path; a malformed file
// an Error naming the file and the place in it.
//
// The content folder: setRoot(), else $GLINTORA_CONTENT_DIR, else
// $GLINTORA_SOURCE_DIR/content, else the source tree's content/ the build
// was configured from.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Sprite.h"

namespace engine {

class GameObject;
class Material;
class Scene;
class SpriteAtlas;

class Resources {
public:
    static void setRoot(std::filesystem::path root);
    static std::filesystem::path root();

    // A prefab (JSON object tree); instantiate it to use it.
    static Result<std::shared_ptr<const GameObject>> loadPrefab(std::string_view path);
    // Every prefab directly in `folder`, in file-name order.
    static Result<std::vector<std::shared_ptr<const GameObject>>> loadAllPrefabs(
        std::string_view folder);
    // The root object's name of every prefab directly in `folder`, in
    // file-name order, as loadAllPrefabs would give them but without building
    // them: each file is read only as far as its root "name" (a prefab already
    // loaded gives its own). Start-up lists the level screens this way; built,
    // they cost more than the rest of the first frame together.
    static Result<std::vector<std::string>> prefabNames(std::string_view folder);
    // Names (without extension) of the files directly in `folder`, sorted.
    static std::vector<std::string> list(std::string_view folder);

    static Result<std::shared_ptr<const SpriteAtlas>> loadAtlas(std::string_view path);
    // "Atlas/Guide:hand1": sprite `hand1` of the atlas "Atlas/Guide".
    static Result<Sprite> loadSprite(std::string_view reference);
    // The shared material asset; copy it for private changes.
    static Result<std::shared_ptr<Material>> loadMaterial(std::string_view path);
    // A scene file {"roots": [object, ...]}: each root is built as in a
    // prefab and added to `scene` in order (hooks run as each joins).
    // References between roots are paths from the scene ("PopCanvas").
    static Status loadScene(std::string_view path, Scene& scene);
    // A settings asset: any JSON value.
    static Result<nlohmann::json> loadSettings(std::string_view path);

    // The file for `path` with one of the extensions (".wav", ".png", ...).
    static Result<std::filesystem::path> findFile(std::string_view path,
                                                  const std::vector<std::string>& extensions);

    static void unloadUnusedAssets();
    static void clearCache();
};

}  // namespace engine
