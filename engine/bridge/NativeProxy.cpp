/*
 * Runs a listener method through the table, always expecting Void, so methods registered with a
 * result never match.
 */
#include "engine/bridge/NativeProxy.h"

namespace engine {

Status NativeProxy::invokeValues(std::string_view method, const NativeArgs& args) {
    auto result = methods_.call(interfaceName_, method, args, NativeType::Void);
    if (!result.ok())
        return result.error();
    return Status::success();
}

}  // namespace engine
