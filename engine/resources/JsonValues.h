#pragma once

// Reading the engine's value types from JSON as content writes them:
//   vectors  [x, y] / [x, y, z] / [x, y, z, w]
//   colours  "#RRGGBB" / "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1
//   sprites  an object: {"kind": "Panel"|"Shape"|"Emoji"|"Image", "color",
//            "color2", "gradient", "shape", "cornerRadius", "outline",
//            "emoji", "image", "region": [x, y, w, h], "size": [w, h]}
// Each reader returns an error message (empty on success) that the caller
// prefixes with the file and the place.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"

namespace engine {

class JsonValues {
public:
    static std::string read(const nlohmann::json& j, Vector2& out);
    static std::string read(const nlohmann::json& j, Vector3& out);
    static std::string read(const nlohmann::json& j, Vector4& out);
    static std::string read(const nlohmann::json& j, Color& out);
    // An inline sprite object (references to atlas entries are resolved by
    // the caller).
    static std::string readSprite(const nlohmann::json& j, Sprite& out);
};

}  // namespace engine
