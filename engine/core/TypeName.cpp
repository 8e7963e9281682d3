/*
 * Demangles a type's name through the C++ ABI, falls back to the raw name when that fails, and
 * shortens the spelled-out string type.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace engine {

std::string typeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    constexpr std::string_view kLongString =
        "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    // The replacement does not contain the searched text, so every pass removes one occurrence and
    // the loop ends.
    for (auto at = name.find(kLongString); at != std::string::npos; at = name.find(kLongString)) {
        name.replace(at, kLongString.size(), "std::string");
    }
    return name;
}

}  // namespace engine
