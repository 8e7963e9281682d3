#pragma once

// Creates components by type name, so prefabs can name them. The engine's
// own components are registered by the frame driver (engine/runtime's
// registerEngineComponents); each game library registers its components
// with one call at start-up (explicit calls rather than static initialisers,
// which a static library's linker would drop).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void add() {
        add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    static void add(std::string typeName, Factory factory);

    static bool contains(std::string_view typeName);
    static Result<std::unique_ptr<Component>> create(std::string_view typeName);
    static std::vector<std::string> typeNames();

private:
    static std::map<std::string, Factory, std::less<>>& factories();
};

}  // namespace engine
