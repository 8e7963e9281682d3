/*
 * Keeps one shared map from component type name to factory and builds components from it. The map
 * is created on first use, so registering does not depend on static initialisation order.
 * std::less<> lets a string_view be looked up without building a std::string.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& ComponentRegistry::factories() {
    static std::map<std::string, Factory, std::less<>> map;
    return map;
}

void ComponentRegistry::add(std::string typeName, Factory factory) {
    // Adding a name again replaces its earlier factory.
    factories()[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::contains(std::string_view typeName) {
    return factories().find(typeName) != factories().end();
}

Result<std::unique_ptr<Component>> ComponentRegistry::create(std::string_view typeName) {
    auto it = factories().find(typeName);
    if (it == factories().end())
        return makeError("unknown component type '" + std::string(typeName) + "'");
    return it->second();
}

std::vector<std::string> ComponentRegistry::typeNames() {
    std::vector<std::string> names;
    for (const auto& [name, f] : factories())
        names.push_back(name);
    return names;
}

}  // namespace engine
