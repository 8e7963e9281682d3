#include "engine/bridge/NativeClass.h"

#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/NativeMethodTable.h"

namespace engine {

Result<NativeValue> NativeClass::callStaticValues(std::string_view method, const NativeArgs& args,
                                                  NativeType returnType) const {
    auto implementation = NativeBridge::find(className_);
    if (!implementation) {
        return nativeCallError("no native class " + className_);
    }
    auto result = implementation->callStatic(method, args, returnType);
    if (result.ok() && nativeTypeOf(result.value()) != returnType) {
        // An implementation that answers with the wrong type is a broken
        // native side; the caller gets an error, never a misread value.
        return nativeCallError(className_ + "." + std::string(method) + " returned " +
                               std::string(nativeTypeName(nativeTypeOf(result.value()))) +
                               ", expected " + std::string(nativeTypeName(returnType)));
    }
    return result;
}

}  // namespace engine
