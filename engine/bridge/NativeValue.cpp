/*
 * Turns bridge types into readable text for the error messages of failed native calls.
 */
#include "engine/bridge/NativeValue.h"

namespace engine {

std::string_view nativeTypeName(NativeType type) {
    switch (type) {
        case NativeType::Void:
            return "void";
        case NativeType::String:
            return "String";
        case NativeType::Bool:
            return "boolean";
        case NativeType::Int:
            return "int";
        case NativeType::Long:
            return "long";
        case NativeType::Double:
            return "double";
        case NativeType::LongArray:
            return "long[]";
        case NativeType::Proxy:
            return "proxy";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new type is not handled above.
    return "?";
}

// The result type comes first: method IsReady with String and Int parameters and a Bool result
// gives "boolean IsReady(String, int)"; no parameters give "()".
std::string nativeSignature(std::string_view method, const std::vector<NativeType>& parameters,
                            NativeType returnType) {
    std::string text(nativeTypeName(returnType));
    text += ' ';
    text += method;
    text += '(';
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += nativeTypeName(parameters[i]);
    }
    text += ')';
    return text;
}

}  // namespace engine
