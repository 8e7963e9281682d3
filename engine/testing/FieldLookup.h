#pragma once

// Reads a component's settings by the names its visitFields lists: the
// object a reference field points at ("btnNext" of a window). For tools
// that address content by field name (scripted play).

#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Component;
class GameObject;

class FieldLookup {
public:
    // The game object a reference field (a handle to an object, its
    // transform or one of its components) points at. An error names what is
    // wrong: no such field, not a reference, or pointing at nothing.
    static Result<GameObject*> referencedObject(Component& component, std::string_view field);
};

}  // namespace engine
