#pragma once

// Object paths with patterns, for tests and scripted play: steps separated
// by '/', each an object name, "*" (any one object) or "**" (any number of
// levels, none included). "UIHome/**/btnEasy" is every btnEasy anywhere
// below UIHome; "BG/*/txtTitle" a txtTitle two levels below BG.

#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class ObjectPath {
public:
    // True when a step of `path` is "*" or "**".
    static bool isPattern(std::string_view path);

    // The objects below `root` (not `root` itself) whose path from it
    // matches, depth first in sibling order; only the first when
    // `firstOnly`.
    static std::vector<GameObject*> matchBelow(const GameObject& root, std::string_view path,
                                               bool firstOnly = false);
    // The same from the scene's roots (the first step names a root object).
    static std::vector<GameObject*> matchInScene(const Scene& scene, std::string_view path,
                                                 bool firstOnly = false);
};

}  // namespace engine
