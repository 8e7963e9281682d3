#pragma once

// A table of methods callable by name with bridge values: what a native class
// offers to static calls and what a listener proxy offers to the native side.
// Methods are told apart by name and parameter types, as overloads are on a
// phone's runtime, and the caller states the result type it expects; a call
// that matches no entry fails with the bridge's error instead of guessing.

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/bridge/NativeValue.h"
#include "engine/core/Result.h"

namespace engine {

// The error of a native call that could not be made: no such class, no such
// method, or a failure raised by the native side. Every message starts with
// "native call failed: ".
Error nativeCallError(std::string_view detail);

namespace detail {
// The bridge type a handler's result stands for: T, Result<T> -> T, Status -> void.
template <class T>
struct NativeResultTraits {
    using Value = T;
};
template <class T>
struct NativeResultTraits<Result<T>> {
    using Value = T;
};
template <>
struct NativeResultTraits<Status> {
    using Value = void;
};
}  // namespace detail

class NativeMethodTable {
public:
    // Runs the method; the result (if any) goes to the NativeValue.
    using Handler = std::function<Status(const NativeArgs&, NativeValue&)>;

    struct Entry {
        std::string name;
        std::vector<NativeType> parameters;
        NativeType returnType;
        Handler handler;
    };

    // Adds a method with the C++ signature Sig, for example
    // add<bool(std::string)>("RewardAdIsReady", fn). Parameters and result
    // must be bridge types; a handler may also return Status or Result<T> to
    // report a failure raised on the native side. A second entry with the same
    // name and parameters replaces the first.
    template <class Sig, class F>
    void add(std::string name, F&& fn) {
        addEntry(makeEntry(std::move(name), std::function<Sig>(std::forward<F>(fn))));
    }

    // Calls the entry matching method, the argument types and returnType.
    // `owner` names the class or interface in error messages.
    Result<NativeValue> call(std::string_view owner, std::string_view method,
                             const NativeArgs& args, NativeType returnType) const;

    const Entry* find(std::string_view method, const std::vector<NativeType>& parameters,
                      NativeType returnType) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    template <class R, class... A>
    static Entry makeEntry(std::string name, std::function<R(A...)> fn) {
        using Value = typename detail::NativeResultTraits<R>::Value;
        Entry entry{std::move(name),
                    {NativeTypeFor<std::decay_t<A>>::value...},
                    NativeTypeFor<Value>::value,
                    {}};
        entry.handler = [fn = std::move(fn)](const NativeArgs& args, NativeValue& out) {
            // call() has checked count and types, so every get<> matches.
            return invoke(fn, args, out, std::index_sequence_for<A...>{});
        };
        return entry;
    }

    // Writes the result into `out` rather than returning a Result<NativeValue>:
    // the plain form trips a false "may be used uninitialized" in GCC's
    // optimised builds.
    template <class R, class... A, std::size_t... I>
    static Status invoke(const std::function<R(A...)>& fn, const NativeArgs& args, NativeValue& out,
                         std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            fn(std::get<std::decay_t<A>>(args[I])...);
            return {};
        } else if constexpr (std::is_same_v<R, Status>) {
            return fn(std::get<std::decay_t<A>>(args[I])...);
        } else if constexpr (!std::is_same_v<typename detail::NativeResultTraits<R>::Value, R>) {
            auto result = fn(std::get<std::decay_t<A>>(args[I])...);
            if (!result.ok())
                return result.error();
            out = toNativeValue(std::move(result).value());
            return {};
        } else {
            out = toNativeValue(fn(std::get<std::decay_t<A>>(args[I])...));
            return {};
        }
    }

    void addEntry(Entry entry);

    std::vector<Entry> entries_;
};

}  // namespace engine
