#pragma once

// A named set of sprites, loaded from a JSON file:
//   {"sprites": {"hand1": {"kind": "Emoji", "emoji": "👆", "size": [120, 120]}, ...}}

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    std::string name;
    bool iconSet = false;  // made from an icon set file (vector icons)

    std::optional<Sprite> getSprite(std::string_view spriteName) const {
        auto it = sprites_.find(std::string(spriteName));
        if (it == sprites_.end())
            return std::nullopt;
        return it->second;
    }
    std::size_t spriteCount() const { return sprites_.size(); }
    std::vector<std::string> spriteNames() const {
        std::vector<std::string> out;
        for (const auto& [n, s] : sprites_)
            out.push_back(n);
        return out;
    }
    void add(Sprite sprite) { sprites_[sprite.name] = std::move(sprite); }

private:
    std::map<std::string, Sprite> sprites_;
};

}  // namespace engine
