#pragma once

// A listener object handed to native code: it names the native interface it
// implements, and the native side calls its methods by name with bridge
// values, from whatever thread the native code runs on. Subclasses register
// their methods in the constructor; the table is read-only afterwards, so
// invoke needs no lock.

#include <string>
#include <string_view>
#include <utility>

#include "engine/bridge/NativeMethodTable.h"
#include "engine/bridge/NativeValue.h"
#include "engine/core/Result.h"

namespace engine {

class NativeProxy {
public:
    explicit NativeProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~NativeProxy() = default;
    NativeProxy(const NativeProxy&) = delete;
    NativeProxy& operator=(const NativeProxy&) = delete;

    // The fully qualified native interface, e.g. "com.example.Sdk$Listener".
    const std::string& interfaceName() const { return interfaceName_; }

    // Called by the native side: runs the method matching the name and the
    // argument types, or fails with the bridge's error when there is none.
    Status invokeValues(std::string_view method, const NativeArgs& args);

    template <class... A>
    Status invoke(std::string_view method, A&&... args) {
        return invokeValues(method, NativeArgs{toNativeValue(std::forward<A>(args))...});
    }

    const NativeMethodTable& methods() const { return methods_; }

protected:
    // For constructors only: addMethod<void(std::string, bool)>("onResult", fn).
    template <class Sig, class F>
    void addMethod(std::string name, F&& fn) {
        methods_.add<Sig>(std::move(name), std::forward<F>(fn));
    }

private:
    std::string interfaceName_;
    NativeMethodTable methods_;
};

}  // namespace engine
