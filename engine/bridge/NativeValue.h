#pragma once

// The values that cross the native bridge: what a phone's runtime can take
// as an argument of a static call, hand back as its result, or pass to a
// listener proxy. Kept deliberately small so that every back end can map it
// onto its own calling convention.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class NativeProxy;

using NativeLongArray = std::vector<std::int64_t>;
using NativeProxyRef = std::shared_ptr<NativeProxy>;

// The order matches the alternatives of NativeValue.
enum class NativeType { Void, String, Bool, Int, Long, Double, LongArray, Proxy };

using NativeValue = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t,
                                 double, NativeLongArray, NativeProxyRef>;
using NativeArgs = std::vector<NativeValue>;

inline NativeType nativeTypeOf(const NativeValue& value) {
    return static_cast<NativeType>(value.index());
}

// "String", "boolean", "int", "long", "double", "long[]", "proxy", "void".
std::string_view nativeTypeName(NativeType type);

// "boolean InterstitialIsReady(String, boolean)": how errors name a method.
std::string nativeSignature(std::string_view method, const std::vector<NativeType>& parameters,
                            NativeType returnType);

// The bridge type of a C++ parameter or result type (after decay).
template <class T>
struct NativeTypeFor;
template <>
struct NativeTypeFor<void> : std::integral_constant<NativeType, NativeType::Void> {};
template <>
struct NativeTypeFor<std::string> : std::integral_constant<NativeType, NativeType::String> {};
template <>
struct NativeTypeFor<bool> : std::integral_constant<NativeType, NativeType::Bool> {};
template <>
struct NativeTypeFor<std::int32_t> : std::integral_constant<NativeType, NativeType::Int> {};
template <>
struct NativeTypeFor<std::int64_t> : std::integral_constant<NativeType, NativeType::Long> {};
template <>
struct NativeTypeFor<double> : std::integral_constant<NativeType, NativeType::Double> {};
template <>
struct NativeTypeFor<NativeLongArray> : std::integral_constant<NativeType, NativeType::LongArray> {
};
template <>
struct NativeTypeFor<NativeProxyRef> : std::integral_constant<NativeType, NativeType::Proxy> {};

template <class>
inline constexpr bool kNativeAlwaysFalse = false;

// Converts one C++ argument to its bridge value. The argument's own type
// picks the bridge type, with no conversions between numbers: an int stays
// an int and a long a long, so an argument list reads exactly as the native
// signature it must match.
template <class T>
NativeValue toNativeValue(T&& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return NativeValue(std::in_place_type<bool>, value);
    } else if constexpr (std::is_same_v<U, std::int32_t>) {
        return NativeValue(std::in_place_type<std::int32_t>, value);
    } else if constexpr (std::is_same_v<U, std::int64_t>) {
        return NativeValue(std::in_place_type<std::int64_t>, value);
    } else if constexpr (std::is_same_v<U, double>) {
        return NativeValue(std::in_place_type<double>, value);
    } else if constexpr (std::is_same_v<U, NativeLongArray>) {
        return NativeValue(std::in_place_type<NativeLongArray>, std::forward<T>(value));
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return NativeValue(std::in_place_type<std::string>, std::string_view(value));
    } else if constexpr (std::is_convertible_v<T, NativeProxyRef>) {
        return NativeValue(std::in_place_type<NativeProxyRef>, NativeProxyRef(value));
    } else {
        static_assert(kNativeAlwaysFalse<T>, "no bridge type for this argument");
    }
}

}  // namespace engine
