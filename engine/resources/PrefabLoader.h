#pragma once

// Builds an object tree from a prefab's JSON (format: docs/content-format.md).
// Errors name the file and the JSON place ("/children/1/components/0/sprite").

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Result.h"

namespace engine {

class GameObject;

class PrefabLoader {
public:
    // `file` names the source in errors; `resourcePath` guards against a
    // prefab that includes itself.
    static Result<std::unique_ptr<GameObject>> build(const nlohmann::json& root,
                                                     const std::string& file,
                                                     const std::string& resourcePath);
};

}  // namespace engine
