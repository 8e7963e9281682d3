#pragma once

// Readable C++ type names for error messages ("int", "std::string").

#include <string>
#include <typeinfo>

namespace engine {

std::string typeName(const std::type_info& type);

template <class T>
std::string typeName() {
    return typeName(typeid(T));
}

}  // namespace engine
