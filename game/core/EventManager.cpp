#include "game/core/EventManager.h"

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/core/ListenerList.h"
#include "engine/core/Log.h"

namespace glintora {

namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

}  // namespace

// `events` belongs to the main thread; the two queues are shared with
// producers on other threads under queueMutex.
struct EventManager::State {
    // Node-based, so a list being walked keeps its address while listeners
    // register under other names.
    std::unordered_map<std::string, engine::ListenerList<Listener>, NameHash, std::equal_to<>>
        events;

    std::mutex queueMutex;
    std::deque<std::string> calllist;
    std::deque<Callback> MainThreadCallList;
};

EventManager::State& EventManager::GetState() {
    static State state;
    return state;
}

void EventManager::AddListener(std::string_view eventName, Listener listener) {
    if (listener.delegate.empty())
        return;  // nothing to call
    auto& events = GetState().events;
    auto it = events.find(eventName);
    if (it == events.end())
        it = events.try_emplace(std::string(eventName)).first;
    it->second.add(std::move(listener));
}

void EventManager::RemoveListener(std::string_view eventName,
                                  const engine::DelegateBase& callback) {
    auto& events = GetState().events;
    auto it = events.find(eventName);
    if (it == events.end())
        return;
    it->second.removeFirst([&](const Listener& l) { return l.delegate == callback; });
    // A list being walked is erased by its walk once it ends.
    if (it->second.empty() && !it->second.walking())
        events.erase(it);
}

void EventManager::RemoveAllEvents() {
    auto& events = GetState().events;
    for (auto it = events.begin(); it != events.end();) {
        it->second.clear();
        // A list being walked is erased by its walk once it ends.
        it = it->second.walking() ? std::next(it) : events.erase(it);
    }
}

bool EventManager::HasEvent(std::string_view eventName) {
    return ListenerCount(eventName) > 0;
}

std::size_t EventManager::ListenerCount(std::string_view eventName) {
    const auto& events = GetState().events;
    auto it = events.find(eventName);
    return it == events.end() ? 0 : it->second.size();
}

engine::Status EventManager::DispatchPacked(std::string_view eventName,
                                            const std::type_info& parameters,
                                            std::string (*describe)(), const void* arguments) {
    auto& events = GetState().events;
    auto it = events.find(eventName);
    if (it == events.end())
        return engine::Status::success();
    engine::ListenerList<Listener>& list = it->second;

    const std::size_t total = list.size();
    std::size_t position = 0;
    engine::Status result;
    auto fail = [&](const std::string& cause) {
        result = engine::makeError("event \"" + std::string(eventName) + "\": listener " +
                                   std::to_string(position) + " of " + std::to_string(total) + " " +
                                   cause);
    };
    list.forEach([&](const Listener& listener) {
        ++position;
        if (*listener.parameters != parameters) {
            fail("takes " + listener.describe() + " but the dispatch passes " + describe());
            return false;
        }
        try {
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

    // Listeners may have removed everything, or removed the name meanwhile and
    // re-added it; look it up again.
    it = events.find(eventName);
    if (it != events.end() && it->second.empty() && !it->second.walking())
        events.erase(it);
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
        engine::Status status = DispatchEvent(names[i]);
        if (!status.ok())
            engine::Log::error(status.error().message);
    }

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
