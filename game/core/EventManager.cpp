/*
 * Keeps listeners in per-name lists, runs them on dispatch, and carries names and actions from
 * other threads to the main thread. A name is turned into an index into the event table, and
 * dispatch works by that index alone. The templates in the header reduce a call to a type info and
 * a pointer to packed arguments, which DispatchPacked checks against each listener before invoking
 * it. MainThreadCall empties the queues in batches and feeds the names back into the ordinary
 * dispatch.
 */
#include "game/core/EventManager.h"

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/core/Log.h"

namespace glintora {

namespace {

// is_transparent here and std::equal_to<> in the map together let ids.find take a string_view, so
// a lookup builds no temporary std::string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

}  // namespace

// `events` and `ids` belong to the main thread; the two queues are shared
// with producers on other threads under queueMutex.
struct EventManager::State {
    struct Event {
        std::string name;
        engine::ListenerList<Listener> listeners;
    };
    // By id. Each event on its own, so a list being walked keeps its
    // address while new names are resolved; a name's slot stays once made
    // (an empty list is the same as no name).
    std::vector<std::unique_ptr<Event>> events;
    std::unordered_map<std::string, EventId, NameHash, std::equal_to<>> ids;

    std::mutex queueMutex;
    std::deque<std::string> calllist;
    std::deque<Callback> MainThreadCallList;
};

EventManager::State& EventManager::GetState() {
    // Initialisation of a local static is thread-safe, so the first call may come from a producer
    // thread.
    static State state;
    return state;
}

EventManager::EventId EventManager::Resolve(std::string_view eventName) {
    auto& state = GetState();
    auto it = state.ids.find(eventName);
    if (it != state.ids.end())
        return it->second;
    // The id is the event's index, so it has to be taken before the push: with two events present
    // the new one gets id 2. Events are never erased or reordered, which keeps ids already handed
    // out correct.
    const EventId id{static_cast<std::uint32_t>(state.events.size())};
    state.events.push_back(std::make_unique<State::Event>());
    state.events.back()->name = std::string(eventName);
    state.ids.emplace(std::string(eventName), id);
    return id;
}

const EventManager::EventId* EventManager::Find(std::string_view eventName) {
    const auto& ids = GetState().ids;
    auto it = ids.find(eventName);
    return it == ids.end() ? nullptr : &it->second;
}

void EventManager::AddListener(std::string_view eventName, Listener listener) {
    if (listener.delegate.empty())
        return;  // nothing to call
    const EventId id = Resolve(eventName);
    GetState().events[id.index]->listeners.add(std::move(listener));
}

void EventManager::RemoveListener(std::string_view eventName,
                                  const engine::DelegateBase& callback) {
    const EventId* id = Find(eventName);
    if (!id)
        return;
    // Takes out one registration per call, so a callback added twice needs two removals.
    GetState().events[id->index]->listeners.removeFirst(
        [&](const Listener& l) { return l.delegate == callback; });
}

void EventManager::RemoveAllEvents() {
    // Empties the lists but keeps the events and their ids, so a caller holding a resolved id can
    // go on using it.
    for (auto& event : GetState().events)
        event->listeners.clear();
}

bool EventManager::HasEvent(std::string_view eventName) {
    return ListenerCount(eventName) > 0;
}

std::size_t EventManager::ListenerCount(std::string_view eventName) {
    const EventId* id = Find(eventName);
    return id ? GetState().events[id->index]->listeners.size() : 0;
}

engine::Status EventManager::DispatchPacked(EventId id, const std::type_info& parameters,
                                            std::string (*describe)(), const void* arguments) {
    auto& events = GetState().events;
    if (id.index >= events.size())
        return engine::Status::success();
    State::Event& event = *events[id.index];
    engine::ListenerList<Listener>& list = event.listeners;
    if (list.empty())
        return engine::Status::success();

    // Taken before the walk, because a listener may add or remove others while it runs and the
    // error text should give the count at the start.
    const std::size_t total = list.size();
    std::size_t position = 0;
    engine::Status result;
    // Reads position when called, so the text names the listener being handled, as in: event
    // "LevelUp": listener 2 of 3 failed: followed by the cause.
    auto fail = [&](const std::string& cause) {
        result =
            engine::makeError("event \"" + event.name + "\": listener " + std::to_string(position) +
                              " of " + std::to_string(total) + " " + cause);
    };
    list.forEach([&](const Listener& listener) {
        ++position;
        // Type infos of one type are usually one object: compare addresses first.
        if (listener.parameters != &parameters && *listener.parameters != parameters) {
            fail("takes " + listener.describe() + " but the dispatch passes " + describe());
            return false;
        }
        try {
            // The type check above must come first: invoke casts the untyped pointer back to a
            // tuple of the listener's own parameter types and has no means of noticing a mismatch.
            engine::Status status = listener.invoke(listener.delegate, arguments);
            if (!status.ok()) {
                fail("failed: " + status.error().message);
                return false;
            }
        } catch (const std::exception& e) {
            fail(std::string("threw: ") + e.what());
            return false;
        } catch (...) {
            fail("threw an exception that is not a std::exception");
            return false;
        }
        return true;
    });
    return result;
}

void EventManager::MainThreadDispatchEvent(std::string eventName) {
    auto& state = GetState();
    std::lock_guard<std::mutex> lock(state.queueMutex);
    state.calllist.push_back(std::move(eventName));
}

void EventManager::Dispatch(Callback callback) {
    if (callback.empty())
        return;
    auto& state = GetState();
    std::lock_guard<std::mutex> lock(state.queueMutex);
    state.MainThreadCallList.push_back(std::move(callback));
}

void EventManager::MainThreadCall() {
    auto& state = GetState();

    // The batch is moved out under the lock and dispatched after its release. A listener may queue
    // another name, which locks the same non-recursive mutex and would deadlock if it were still
    // held. With seven names waiting, five go now and two on the next call.
    std::array<std::string, kMaxPerFrame> names;
    std::size_t nameCount = 0;
    {
        std::lock_guard<std::mutex> lock(state.queueMutex);
        while (nameCount < kMaxPerFrame && !state.calllist.empty()) {
            names[nameCount++] = std::move(state.calllist.front());
            state.calllist.pop_front();
        }
    }
    for (std::size_t i = 0; i < nameCount; ++i) {
        engine::Log::info("执行主线程事件：" + names[i]);
        // Queued names carry no arguments, so only listeners without parameters match; one that
        // takes parameters makes this dispatch return an error.
        engine::Status status = DispatchEvent(names[i]);
        if (!status.ok())
            engine::Log::error(status.error().message);
    }

    // This queue is read after the names were dispatched, so an action queued by one of those
    // listeners can still run in this call if it is among the first five.
    std::array<Callback, kMaxPerFrame> actions;
    std::size_t actionCount = 0;
    {
        std::lock_guard<std::mutex> lock(state.queueMutex);
        while (actionCount < kMaxPerFrame && !state.MainThreadCallList.empty()) {
            actions[actionCount++] = std::move(state.MainThreadCallList.front());
            state.MainThreadCallList.pop_front();
        }
    }
    for (std::size_t i = 0; i < actionCount; ++i) {
        // An action returns nothing, so an exception is its only sign of failure; catching it
        // inside the loop lets the remaining actions run.
        try {
            actions[i]();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("main-thread action threw: ") + e.what());
        } catch (...) {
            engine::Log::error(
                "main-thread action threw an exception that is not a std::exception");
        }
    }
}

}  // namespace glintora
