#pragma once

// A callback that can be compared: engine::Delegate<R(Args...)>.
//
// std::function cannot tell whether two callbacks are "the same", yet removing
// a listener needs exactly that. A Delegate binds one of:
//   - an object and a member function: equal when both are the same object
//     (after conversion to the method's class) and the same method;
//   - a free or static function: equal when it is the same function;
//   - a callable without state (a captureless lambda): equal when it is the
//     same lambda (the same type);
//   - a closure with state (a capturing lambda): kept on the heap, equal only
//     to copies of the same Delegate.
// The first three never allocate; copying is a few words plus, for weakly
// bound objects and closures, one reference-count update.
//
// Weak binding: when the object type offers lifeToken() (see
// LifetimeTracked: every scene engine::Object, and engine::Trackable for
// anything else), the delegate
// keeps only that token and does nothing once the object is gone, instead of
// calling into a destroyed object. The check is made on the calling thread;
// objects that are destroyed on one thread while another calls them need
// their own synchronisation.
//
// Calling an empty or expired delegate does nothing and returns R{}.

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

// An object whose lifetime delegates can follow: lifeToken() returns a
// weak pointer that expires when the object is destroyed.
template <class T>
concept LifetimeTracked = requires(const T& t) {
    { t.lifeToken() } -> std::convertible_to<std::weak_ptr<const void>>;
};

namespace detail {

template <class M>
struct MethodTraits;
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...)> {
    using Object = C;
    using Result = R;
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const> {
    using Object = const C;
    using Result = R;
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) noexcept> {
    using Object = C;
    using Result = R;
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const noexcept> {
    using Object = const C;
    using Result = R;
    using Signature = R(A...);
};

template <class F>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    using Signature = R(A...);
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> {
    using Result = R;
    using Signature = R(A...);
};

}  // namespace detail

// The signature-independent part of every Delegate. Containers that hold
// delegates of different signatures (the game's event bus) store this and
// call it back through invokeAs with the signature it was made with.
class DelegateBase {
public:
    bool empty() const { return ops_ == nullptr; }
    explicit operator bool() const { return ops_ != nullptr; }

    // True when the delegate follows an object's lifetime.
    bool isWeak() const {
        const std::weak_ptr<const void> none;
        return token_.owner_before(none) || none.owner_before(token_);
    }
    // True when the followed object is gone; the delegate then does nothing.
    bool expired() const { return isWeak() && token_.expired(); }
    bool callable() const { return ops_ != nullptr && !expired(); }

    // Calls the target. Precondition: this delegate was made as a
    // Delegate<R(Args...)> with exactly these R and Args (checked in debug
    // builds).
    template <class R, class... Args>
    R invokeAs(Args... args) const {
        assert(ops_ == nullptr || *ops_->signature == typeid(R(Args...)));
        if (!callable()) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        auto stub = reinterpret_cast<R (*)(const DelegateBase&, Args...)>(ops_->invoke);
        return stub(*this, std::forward<Args>(args)...);
    }

    friend bool operator==(const DelegateBase& a, const DelegateBase& b) {
        if (a.ops_ != b.ops_)
            return false;
        if (a.ops_ == nullptr)
            return true;
        return a.object_ == b.object_ && a.closure_ == b.closure_ &&
               !a.token_.owner_before(b.token_) && !b.token_.owner_before(a.token_) &&
               a.ops_->sameTarget(a.method_, b.method_);
    }

protected:
    DelegateBase() = default;

    struct Ops {
        void (*invoke)();  // the real type is R (*)(const DelegateBase&, Args...)
        bool (*sameTarget)(const unsigned char*, const unsigned char*);
        const std::type_info* signature;
    };

    // Large enough for a member function pointer under any common ABI.
    static constexpr std::size_t kMethodSize = 2 * sizeof(void*);

    void* object_ = nullptr;
    alignas(void*) unsigned char method_[kMethodSize] = {};
    const Ops* ops_ = nullptr;
    std::weak_ptr<const void> token_;
    std::shared_ptr<void> closure_;

    template <class P>
    void storePointer(P p) {
        static_assert(sizeof(P) <= kMethodSize && std::is_trivially_copyable_v<P>);
        std::memcpy(method_, &p, sizeof(P));
    }
    template <class P>
    P loadPointer() const {
        P p;
        std::memcpy(&p, method_, sizeof(P));
        return p;
    }
    template <class P>
    static bool samePointer(const unsigned char* a, const unsigned char* b) {
        P pa;
        P pb;
        std::memcpy(&pa, a, sizeof(P));
        std::memcpy(&pb, b, sizeof(P));
        return pa == pb;
    }
    static bool alwaysSame(const unsigned char*, const unsigned char*) { return true; }

    // For the call stubs, which receive the erased base.
    static void* objectOf(const DelegateBase& d) { return d.object_; }
    static void* closureOf(const DelegateBase& d) { return d.closure_.get(); }
    template <class P>
    static P pointerOf(const DelegateBase& d) {
        return d.loadPointer<P>();
    }
};

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> : public DelegateBase {
public:
    using Result = R;

    Delegate() = default;
    Delegate(std::nullptr_t) {}  // NOLINT: an empty delegate, as from a null callback

    // An object and one of its member functions (or one of its bases').
    // A null object gives an empty delegate.
    template <class T, class M>
    requires std::is_member_function_pointer_v<M> &&
        std::is_convertible_v<T*, typename detail::MethodTraits<M>::Object*>&&
            std::is_invocable_r_v<R, M, T*, Args...>
            Delegate(T* object, M method) {
        using Object = typename detail::MethodTraits<M>::Object;
        if (object == nullptr || method == nullptr)
            return;
        Object* target = object;  // the method's own class: Base* and Derived* bind alike
        object_ = const_cast<void*>(static_cast<const void*>(target));
        storePointer(method);
        ops_ = &kMethodOps<Object, M>;
        if constexpr (LifetimeTracked<T>)
            token_ = object->lifeToken();
    }

    // A function pointer, a captureless lambda or any other callable. Only a
    // callable with state is copied to the heap.
    template <class F>
    requires(!std::is_base_of_v<DelegateBase, std::remove_cvref_t<F>> &&
             !std::is_member_function_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
        Delegate(
            F&& f) {  // NOLINT: implicit, so that plain functions and lambdas pass as callbacks
        using Fn = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Fn>) {
            if constexpr (std::is_pointer_v<std::remove_cvref_t<F>>) {
                if (f == nullptr)
                    return;  // a null function pointer: empty
            }
            storePointer(static_cast<Fn>(f));
            ops_ = &kFunctionOps<Fn>;
        } else if constexpr (std::is_empty_v<Fn> && std::is_default_constructible_v<Fn>) {
            ops_ = &kStatelessOps<Fn>;
        } else {
            closure_ = std::make_shared<Fn>(std::forward<F>(f));
            ops_ = &kClosureOps<Fn>;
        }
    }

    R operator()(Args... args) const { return invokeAs<R, Args...>(std::forward<Args>(args)...); }

private:
    template <class Object, class M>
    static R callMethod(const DelegateBase& d, Args... args) {
        auto* object = static_cast<Object*>(objectOf(d));
        return static_cast<R>((object->*pointerOf<M>(d))(std::forward<Args>(args)...));
    }
    template <class Fn>
    static R callFunction(const DelegateBase& d, Args... args) {
        return static_cast<R>((*pointerOf<Fn>(d))(std::forward<Args>(args)...));
    }
    template <class Fn>
    static R callStateless(const DelegateBase&, Args... args) {
        Fn fn{};
        return static_cast<R>(fn(std::forward<Args>(args)...));
    }
    template <class Fn>
    static R callClosure(const DelegateBase& d, Args... args) {
        return static_cast<R>((*static_cast<Fn*>(closureOf(d)))(std::forward<Args>(args)...));
    }

    using Stub = R (*)(const DelegateBase&, Args...);
    static void (*erase(Stub stub))() { return reinterpret_cast<void (*)()>(stub); }

    template <class Object, class M>
    static inline const Ops kMethodOps{erase(&callMethod<Object, M>), &samePointer<M>,
                                       &typeid(R(Args...))};
    template <class Fn>
    static inline const Ops kFunctionOps{erase(&callFunction<Fn>), &samePointer<Fn>,
                                         &typeid(R(Args...))};
    template <class Fn>
    static inline const Ops kStatelessOps{erase(&callStateless<Fn>), &alwaysSame,
                                          &typeid(R(Args...))};
    template <class Fn>
    static inline const Ops kClosureOps{erase(&callClosure<Fn>), &alwaysSame, &typeid(R(Args...))};
};

// Deduction from a member function or a function pointer:
// Delegate(this, &UIHome::OnLanguageChange), Delegate(&OnQuit).
template <class T, class M>
requires std::is_member_function_pointer_v<M> Delegate(T*, M)
->Delegate<typename detail::MethodTraits<M>::Signature>;
template <class F>
requires std::is_function_v<std::remove_pointer_t<F>> Delegate(F)
->Delegate<typename detail::FunctionTraits<std::decay_t<F>>::Signature>;

}  // namespace engine
