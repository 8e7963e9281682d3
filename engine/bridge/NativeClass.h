#pragma once

// A handle on a named native class, for static calls:
//
//     engine::NativeClass sdk("com.example.Sdk");
//     Status sent = sdk.callStatic("Event", "CUSTOM", name, value);
//     Result<bool> ready = sdk.callStatic<bool>("IsReady", key);
//
// The C++ type of each argument is its bridge type (see toNativeValue), the
// template argument the expected result. Calling a class nothing implements
// or a method it does not have yields the bridge's error; nothing throws.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/bridge/NativeValue.h"
#include "engine/core/Result.h"

namespace engine {

class NativeClass {
public:
    explicit NativeClass(std::string className) : className_(std::move(className)) {}

    const std::string& className() const { return className_; }

    Result<NativeValue> callStaticValues(std::string_view method, const NativeArgs& args,
                                         NativeType returnType) const;

    template <class R = void, class... A>
    std::conditional_t<std::is_void_v<R>, Status, Result<R>> callStatic(std::string_view method,
                                                                        A&&... args) const {
        auto result = callStaticValues(method, NativeArgs{toNativeValue(std::forward<A>(args))...},
                                       NativeTypeFor<R>::value);
        if constexpr (std::is_void_v<R>) {
            if (!result.ok())
                return result.error();
            return Status::success();
        } else {
            if (!result.ok())
                return result.error();
            return std::get<R>(std::move(result).value());
        }
    }

private:
    std::string className_;
};

}  // namespace engine
