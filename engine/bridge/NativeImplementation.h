#pragma once

// What stands behind a named native class: on a phone the runtime's class,
// on desktop an implementation of our own installed in the NativeBridge.

#include <string_view>

#include "engine/bridge/NativeValue.h"
#include "engine/core/Result.h"

namespace engine {

class NativeImplementation {
public:
    virtual ~NativeImplementation() = default;

    // A static call of `method` with `args`, expecting a result of
    // `returnType` (Void for none). An unknown method or a failure raised by
    // the native code comes back as the bridge's error (nativeCallError).
    // Called from the thread that makes the call.
    virtual Result<NativeValue> callStatic(std::string_view method, const NativeArgs& args,
                                           NativeType returnType) = 0;
};

}  // namespace engine
