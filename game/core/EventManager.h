#pragma once

// The process-wide event bus: listeners registered under a name (see
// EventName), called synchronously in registration order by DispatchEvent;
// and the hand-over to the main thread, two queues (names, actions) that
// MainThreadCall drains a few entries at a time every frame.
//
// Listeners are engine::Delegates of zero to three parameters, each taken by
// value or by const reference, returning void or engine::Status:
//
//   EventManager::AddEvent(EventName::OnLanguageChange, this, &UIHome::OnLanguageChange);
//   EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIHome::OnLanguageChange);
//
// Failures. A listener fails by returning an error Status; an exception
// thrown by a listener is caught here and treated the same way. A listener
// whose parameter types are not exactly the dispatched argument types (after
// dropping const and references; text is passed as std::string) fails
// without being called. Either way the dispatch stops at that listener and
// DispatchEvent returns an error naming the event, the listener's position
// and the cause; the listeners after it are not called.
//
// Changes during a dispatch. A listener may add or remove listeners, of the
// name being dispatched too. The dispatch calls the listeners registered when
// it began that are still registered when their turn comes: a listener added
// meanwhile is first called by the next dispatch, one removed meanwhile is not
// called.
//
// Listeners bound to an object that is gone (engine::Trackable) are skipped.
//
// Names and ids. Every call takes the event's name; a hot caller may resolve
// it once with Resolve and dispatch by the id, which skips hashing the name.
// An id stays valid for the process's life and means the same as its name.
//
// Threads. AddEvent, RemoveEvent, RemoveAllEvents, Resolve, DispatchEvent and
// MainThreadCall belong to the main thread; MainThreadDispatchEvent and
// Dispatch may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Delegate.h"
#include "engine/core/Result.h"
#include "engine/core/TypeName.h"

namespace glintora {

class EventManager {
public:
    // An action for the main thread: no arguments, no result.
    using Callback = engine::Delegate<void()>;

    EventManager() = delete;

    // Most names and actions MainThreadCall takes from each queue per call.
    static constexpr std::size_t kMaxPerFrame = 5;

    // An event name resolved once (see Resolve).
    struct EventId {
        std::uint32_t index = 0;
        friend bool operator==(EventId, EventId) = default;
    };
    // The id of eventName: the same id for the same text, every time.
    static EventId Resolve(std::string_view eventName);

    template <class... A>
    static void AddEvent(std::string_view eventName, engine::Delegate<void(A...)> callback) {
        AddListener(eventName, MakeListener(std::move(callback)));
    }
    template <class... A>
    static void AddEvent(std::string_view eventName,
                         engine::Delegate<engine::Status(A...)> callback) {
        AddListener(eventName, MakeListener(std::move(callback)));
    }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static void AddEvent(std::string_view eventName, T* object, M method) {
        AddEvent(eventName, engine::Delegate(object, method));
    }
    template <class R, class... A>
    static void AddEvent(std::string_view eventName, R (*function)(A...)) {
        AddEvent(eventName, engine::Delegate<R(A...)>(function));
    }

    // Removes the first registration equal to the callback (same object and
    // method, or same function). Unknown names and callbacks are ignored.
    template <class... A>
    static void RemoveEvent(std::string_view eventName, engine::Delegate<void(A...)> callback) {
        RemoveListener(eventName, callback);
    }
    template <class... A>
    static void RemoveEvent(std::string_view eventName,
                            engine::Delegate<engine::Status(A...)> callback) {
        RemoveListener(eventName, callback);
    }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static void RemoveEvent(std::string_view eventName, T* object, M method) {
        RemoveEvent(eventName, engine::Delegate(object, method));
    }
    template <class R, class... A>
    static void RemoveEvent(std::string_view eventName, R (*function)(A...)) {
        RemoveEvent(eventName, engine::Delegate<R(A...)>(function));
    }

    static void RemoveAllEvents();

    // Calls the listeners of eventName now with the given arguments (none to
    // three). A name without listeners is not an error.
    template <class... A>
    requires(sizeof...(A) <= 3) static engine::Status
        DispatchEvent(std::string_view eventName, const A&... args) {
        const EventId* id = Find(eventName);
        if (!id)
            return engine::Status::success();  // never registered: no listeners
        return DispatchTyped<EventArg<A>...>(*id, AsEventArg(args)...);
    }
    // The same by a resolved id.
    template <class... A>
    requires(sizeof...(A) <= 3) static engine::Status DispatchEvent(EventId id, const A&... args) {
        return DispatchTyped<EventArg<A>...>(id, AsEventArg(args)...);
    }

    // Queues a name for dispatch on the main thread. Any thread.
    static void MainThreadDispatchEvent(std::string eventName);
    // Queues an action for the main thread. Any thread. Empty actions are
    // dropped.
    static void Dispatch(Callback callback);

    // Once per frame, on the main thread: dispatches up to 5 queued names,
    // oldest first, logging "执行主线程事件：" + name for each, then runs up to
    // 5 queued actions. Entries queued while it runs wait for the next call.
    // A failing dispatch or a throwing action is logged at error level and
    // does not stop the rest.
    static void MainThreadCall();

    // Whether any listener is registered under the name, and how many.
    static bool HasEvent(std::string_view eventName);
    static std::size_t ListenerCount(std::string_view eventName);

private:
    struct Listener {
        engine::DelegateBase delegate;
        const std::type_info* parameters;  // typeid(std::tuple<parameter types, decayed>)
        std::string (*describe)();         // "(int, std::string)"
        engine::Status (*invoke)(const engine::DelegateBase&, const void* arguments);
    };

    template <class T>
    using EventArg = std::conditional_t<std::is_same_v<std::decay_t<T>, char*> ||
                                            std::is_same_v<std::decay_t<T>, const char*>,
                                        std::string, std::decay_t<T>>;

    template <class T>
    static decltype(auto) AsEventArg(const T& value) {
        if constexpr (std::is_same_v<EventArg<T>, std::decay_t<T>>) {
            return (value);
        } else {
            return std::string(value);
        }
    }

    template <class... P>
    static std::string Describe() {
        std::string text = "(";
        ((text += engine::typeName<P>(), text += ", "), ...);
        if constexpr (sizeof...(P) > 0)
            text.resize(text.size() - 2);
        return text + ")";
    }

    template <class R, class... A>
    static engine::Status Invoke(const engine::DelegateBase& delegate, const void* arguments) {
        using Packed = std::tuple<const std::remove_cvref_t<A>&...>;
        const auto& packed = *static_cast<const Packed*>(arguments);
        return std::apply(
            [&](const auto&... values) -> engine::Status {
                if constexpr (std::is_void_v<R>) {
                    delegate.invokeAs<void, A...>(values...);
                    return engine::Status::success();
                } else {
                    return delegate.invokeAs<engine::Status, A...>(values...);
                }
            },
            packed);
    }

    template <class R, class... A>
    static Listener MakeListener(engine::Delegate<R(A...)> callback) {
        static_assert(sizeof...(A) <= 3, "listeners take zero to three arguments");
        static_assert(
            ((!std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>)&&...),
            "listener parameters are taken by value or by const reference");
        return Listener{callback, &typeid(std::tuple<std::remove_cvref_t<A>...>),
                        &Describe<std::remove_cvref_t<A>...>, &Invoke<R, A...>};
    }

    template <class... P>
    static engine::Status DispatchTyped(EventId id, const P&... args) {
        const std::tuple<const P&...> packed(args...);
        return DispatchPacked(id, typeid(std::tuple<P...>), &Describe<P...>, &packed);
    }

    struct State;
    static State& GetState();

    static void AddListener(std::string_view eventName, Listener listener);
    static void RemoveListener(std::string_view eventName, const engine::DelegateBase& callback);
    // The id of a name already resolved, or nullptr (creates nothing).
    static const EventId* Find(std::string_view eventName);
    static engine::Status DispatchPacked(EventId id, const std::type_info& parameters,
                                         std::string (*describe)(), const void* arguments);
};

}  // namespace glintora
