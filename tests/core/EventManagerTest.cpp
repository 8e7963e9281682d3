/*
 * Exercises the event manager: listeners are registered and removed by name, events are dispatched
 * at once by name or resolved id, and queued work is drained by MainThreadCall. Listeners record
 * what they did in the shared calls vector and the fixture collects log entries in lines, so the
 * tests compare the exact order of calls and the exact texts. The manager's state outlives a
 * single test, so the fixture empties it around each one, and tests that go through several
 * scenarios clear events and calls themselves in between.
 */
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trackable.h"
#include "game/core/EventName.h"

namespace glintora {
namespace {

using engine::Delegate;

// Start of the Info line logged for each queued name; the event text follows directly. The tests
// compare whole lines, so this has to match the manager's text character for character.
const std::string kQueuedPrefix = "执行主线程事件：";

// What the listeners did, in order.
std::vector<std::string> calls;

// Each test starts with no listeners and empty queues, and sees the log lines
// written while it runs.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listeners go before the queues are drained. A leftover name whose listener queues it
        // again, as in the last test of this file, would otherwise refill the queue on every call.
        EventManager::RemoveAllEvents();
        // One call handles at most five names and five actions, so a hundred calls clear up to 500
        // of each.
        for (int i = 0; i < 100; ++i)
            EventManager::MainThreadCall();
        // Attached only after the draining, so lines logged for leftovers do not reach the test.
        // The callback captures this, which ties it to the fixture's lifetime.
        logId_ = engine::Log::addListener([this](const engine::LogEntry& e) {
            lines.push_back({e.level, e.message});
        });
        // Comes last because leftover actions run by the loop above may still have pushed entries.
        calls.clear();
    }
    // The log callback points at this fixture and must be gone before the fixture is destroyed.
    // The listeners were registered with addresses of objects local to the test body, which no
    // longer exist at this point, so they are dropped too.
    void TearDown() override {
        engine::Log::removeListener(logId_);
        EventManager::RemoveAllEvents();
    }

    // Filters out other levels, so an Error entry does not disturb a comparison of the queued-name
    // lines. The order of logging is kept.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const auto& [level, text] : lines) {
            if (level == engine::LogLevel::Info)
                out.push_back(text);
        }
        return out;
    }

    // Keeps the level and text of an entry so that they can be examined after the log callback has
    // returned.
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    // Protected rather than private because each TEST_F body is a member of a class derived from
    // the fixture and reads or clears it directly.
    std::vector<Line> lines;

private:
    engine::Log::ListenerId logId_ = 0;
};

// Every method except Throw leaves a mark in calls that begins with name, so an expected vector
// shows which object and which method ran. The type does not derive from engine::Trackable, so a
// test has to keep the object alive for every dispatch that can reach it.
struct Listener {
    std::string name;
    void OnEvent() { calls.push_back(name); }
    void OnOther() { calls.push_back(name + ".other"); }
    void OnInt(int value) { calls.push_back(name + ":" + std::to_string(value)); }
    void OnThree(int a, const std::string& b, double c) {
        // std::to_string writes a double with six decimals, so 3.5 is recorded as "3.500000".
        calls.push_back(name + ":" + std::to_string(a) + "," + b + "," + std::to_string(c));
    }
    engine::Status Refuse() {
        // The mark is made before the error is returned, which lets a test tell a listener that
        // ran and failed from one that was not called.
        calls.push_back(name + " refused");
        return engine::makeError("not ready");
    }
    void Throw() { throw std::runtime_error("listener broke"); }
};

void FreeListener() {
    calls.push_back("free");
}

TEST_F(EventManagerTest, ListenersRunInRegistrationOrder) {
    Listener a{"a"};
    Listener b{"b"};
    EventManager::AddEvent(EventName::OnLanguageChange, &a, &Listener::OnEvent);
    // A free function sits between two member functions, so handling the two kinds in separate
    // groups would change the recorded order.
    EventManager::AddEvent(EventName::OnLanguageChange, &FreeListener);
    EventManager::AddEvent(EventName::OnLanguageChange, &b, &Listener::OnEvent);
    EXPECT_TRUE(EventManager::DispatchEvent(EventName::OnLanguageChange).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "free", "b"}));
}

TEST_F(EventManagerTest, SameCallbackTwiceIsCalledTwiceAndRemovedOneAtATime) {
    Listener a{"a"};
    EventManager::AddEvent(EventName::InitStage, &a, &Listener::OnEvent);
    EventManager::AddEvent(EventName::InitStage, &a, &Listener::OnEvent);
    EXPECT_TRUE(EventManager::DispatchEvent(EventName::InitStage).ok());
    EXPECT_EQ(calls.size(), 2u);

    // One removal takes out one of the two equal registrations, and the count drops from 2 to 1.
    EventManager::RemoveEvent(EventName::InitStage, &a, &Listener::OnEvent);
    EXPECT_EQ(EventManager::ListenerCount(EventName::InitStage), 1u);
    calls.clear();
    EXPECT_TRUE(EventManager::DispatchEvent(EventName::InitStage).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

    EventManager::RemoveEvent(EventName::InitStage, &a, &Listener::OnEvent);
    // The event stops existing for HasEvent once its last listener is removed.
    EXPECT_FALSE(EventManager::HasEvent(EventName::InitStage));
    // Removing what is not registered is ignored.
    EventManager::RemoveEvent(EventName::InitStage, &a, &Listener::OnEvent);
    EventManager::RemoveEvent("NoSuchEvent", &FreeListener);
}

TEST_F(EventManagerTest, RemoveTakesTheFirstEqualRegistrationOnly) {
    Listener a{"a"};
    Listener b{"b"};
    EventManager::AddEvent(EventName::FoundItem, &a, &Listener::OnEvent);
    EventManager::AddEvent(EventName::FoundItem, &b, &Listener::OnEvent);
    EventManager::AddEvent(EventName::FoundItem, &a, &Listener::OnOther);
    EventManager::AddEvent(EventName::FoundItem, &a, &Listener::OnEvent);

    // Neither another object's nor another method's registration matches.
    EventManager::RemoveEvent(EventName::FoundItem, &a, &Listener::OnEvent);
    EventManager::RemoveEvent(EventName::FoundItem, &b, &Listener::OnOther);
    EXPECT_TRUE(EventManager::DispatchEvent(EventName::FoundItem).ok());
    // The list started as a, b, a.other, a. The first removal took the front entry and the second
    // matched nothing, as b was registered with OnEvent only. Had the last equal entry been taken
    // instead, the result would be a, b, a.other.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a.other", "a"}));
}

TEST_F(EventManagerTest, SharedValueNamesAreOneEvent) {
    Listener a{"a"};
    // This constant and the two OnUISpaceShip constants dispatched below hold the same text, so
    // one registration answers both dispatches and "a" is recorded twice.
    EventManager::AddEvent(EventName::OnUICashCardShowRewardVideoAd, &a, &Listener::OnEvent);
    EventManager::AddEvent("TreatmentUpgradeByCd", &a, &Listener::OnOther);
    EXPECT_TRUE(EventManager::DispatchEvent(EventName::OnUISpaceShipCoinShowRewardVideoAd).ok());
    EXPECT_TRUE(EventManager::DispatchEvent(EventName::OnUISpaceShipCashShowRewardVideoAd).ok());
    EXPECT_TRUE(EventManager::DispatchEvent(EventName::TreatmentByCd).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "a.other"}));
    // Events are keyed by the text, not by the constant's name. The constant TreatmentByCd holds
    // "TreatmentUpgradeByCd", so its own name is unknown here.
    EXPECT_FALSE(EventManager::HasEvent("TreatmentByCd"));
}

// An id resolved before, between or after registrations reaches the same
// listeners as the name, with arguments and failures alike.
TEST_F(EventManagerTest, AResolvedIdIsTheSameEventAsItsName) {
    // Taken before any listener exists; registrations made later under the name have to attach to
    // this same id.
    const auto early = EventManager::Resolve("ById");
    EXPECT_EQ(EventManager::Resolve("ById"), early);
    EXPECT_TRUE(EventManager::DispatchEvent(early).ok()) << "no listeners yet";
    Listener a{"a"};
    EventManager::AddEvent("ById", &a, &Listener::OnInt);
    EXPECT_TRUE(EventManager::DispatchEvent(early, 7).ok());
    EXPECT_TRUE(EventManager::DispatchEvent("ById", 8).ok());
    // The failing dispatch calls nothing, which is why calls holds only the marks for 7 and 8 at
    // the end.
    EXPECT_FALSE(EventManager::DispatchEvent(early).ok()) << "wrong arguments still fail";
    EXPECT_NE(EventManager::Resolve("ByIdToo"), early);
    EventManager::RemoveEvent("ById", &a, &Listener::OnInt);
    // The id stays usable after the last listener is removed. The dispatch succeeds and reaches
    // nobody, so 9 is not recorded.
    EXPECT_TRUE(EventManager::DispatchEvent(early, 9).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "a:8"}));
    EXPECT_FALSE(EventManager::HasEvent("ById"));
}

TEST_F(EventManagerTest, ArgumentsReachTypedListeners) {
    Listener a{"a"};
    EventManager::AddEvent("Typed", &a, &Listener::OnThree);
    // A non-const variable on purpose: it must still match a listener that takes const
    // std::string&.
    std::string text = "two";
    EXPECT_TRUE(EventManager::DispatchEvent("Typed", 1, text, 3.5).ok());
    EXPECT_TRUE(EventManager::DispatchEvent("Typed", 4, "literal", 0.25).ok())
        << "a string literal travels as std::string";
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1,two,3.500000", "a:4,literal,0.250000"}));
}

// A listener whose parameters do not fit the dispatched arguments stops the
// dispatch with an error naming the event, its position and both parameter
// lists; earlier listeners have run, later ones do not.
TEST_F(EventManagerTest, ListenerThatDoesNotFitStopsTheDispatch) {
    struct Case {
        const char* what;
        // Wrapped in a function so that the dispatch happens inside the loop, after that case's
        // listeners have been registered.
        std::function<engine::Status()> dispatch;
        // Only the tail of the message; the event name and the listener position are put in front
        // where it is compared.
        std::string expected;  // empty: the dispatch fits
    };
    // Types have to match without conversion: 2.0 is refused by an (int) listener although C++
    // itself would convert it.
    const Case cases[] = {
        {"no arguments to an (int) listener", [] { return EventManager::DispatchEvent("Mixed"); },
         "takes (int) but the dispatch passes ()"},
        {"double to an (int) listener", [] { return EventManager::DispatchEvent("Mixed", 2.0); },
         "takes (int) but the dispatch passes (double)"},
        {"text to an (int) listener",
         [] { return EventManager::DispatchEvent("Mixed", std::string("x")); },
         "takes (int) but the dispatch passes (std::string)"},
        {"two arguments to an (int) listener",
         [] { return EventManager::DispatchEvent("Mixed", 1, 2); },
         "takes (int) but the dispatch passes (int, int)"},
        {"int to an (int) listener", [] { return EventManager::DispatchEvent("Mixed", 7); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases reuse the name "Mixed", and the objects registered by the previous round have
        // been destroyed, so their registrations must go before the next dispatch.
        EventManager::RemoveAllEvents();
        calls.clear();
        Listener first{"first"};
        Listener second{"second"};
        Listener third{"third"};
        // Three (int) listeners: a misfit fails at the first of them.
        EventManager::AddEvent("Mixed", Delegate<void(int)>([](int) { calls.push_back("1"); }));
        EventManager::AddEvent("Mixed", &second, &Listener::OnInt);
        EventManager::AddEvent("Mixed", &third, &Listener::OnInt);
        engine::Status status = c.dispatch();
        if (c.expected.empty()) {
            EXPECT_TRUE(status.ok());
            EXPECT_EQ(calls, (std::vector<std::string>{"1", "second:7", "third:7"}));
            continue;
        }
        ASSERT_FALSE(status.ok());
        // Positions in the message count from 1, so the front listener is "listener 1 of 3".
        EXPECT_EQ(status.error().message, "event \"Mixed\": listener 1 of 3 " + c.expected);
        EXPECT_TRUE(calls.empty()) << "nothing after the failing listener runs";
    }

    // Different arities share a name; the first misfit stops the dispatch.
    EventManager::RemoveAllEvents();
    calls.clear();
    Listener a{"a"};
    EventManager::AddEvent("Shared", &a, &Listener::OnInt);
    EventManager::AddEvent("Shared", &a, &Listener::OnEvent);
    EventManager::AddEvent("Shared", &a, &Listener::OnInt);
    engine::Status status = EventManager::DispatchEvent("Shared", 5);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message,
              "event \"Shared\": listener 2 of 3 takes () but the dispatch passes (int)");
    // Fit is checked as the dispatch reaches each listener, not for the whole list beforehand. The
    // first (int) listener has therefore already run with 5 when the second, which takes no
    // arguments, stops the dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:5"}));
}

TEST_F(EventManagerTest, FailingOrThrowingListenerStopsTheDispatch) {
    Listener a{"a"};
    Listener b{"b"};
    EventManager::AddEvent(EventName::OnPlayerDataChange, &a, &Listener::OnEvent);
    EventManager::AddEvent(EventName::OnPlayerDataChange, &a, &Listener::Refuse);
    EventManager::AddEvent(EventName::OnPlayerDataChange, &b, &Listener::OnEvent);
    engine::Status status = EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    ASSERT_FALSE(status.ok());
    // The listener's own message, "not ready", is kept at the end, after the event name and
    // position.
    EXPECT_EQ(status.error().message,
              "event \"OnPlayerDataChange\": listener 2 of 3 failed: not ready");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a refused"}));

    // With Refuse removed the list is a, b. Throw and FreeListener are appended, which puts the
    // throwing listener third of four: a and b run before it and "free" must not appear.
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, &a, &Listener::Refuse);
    EventManager::AddEvent(EventName::OnPlayerDataChange, &a, &Listener::Throw);
    EventManager::AddEvent(EventName::OnPlayerDataChange, &FreeListener);
    calls.clear();
    // The exception must not leave DispatchEvent; it comes back as a failed status whose message
    // ends with the exception's what() text.
    status = EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message,
              "event \"OnPlayerDataChange\": listener 3 of 4 threw: listener broke");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventManagerTest, ListenersChangedDuringADispatch) {
    Listener victim{"victim"};
    Listener added{"added"};
    // Limits the changes to the first dispatch; in the second one changer only records its mark.
    int round = 0;
    EventManager::Callback changer = [&] {
        calls.push_back("changer");
        if (round++ > 0)
            return;
        // victim stands after changer in the list, so it is removed before its turn in the running
        // dispatch.
        EventManager::RemoveEvent(EventName::StopTipAni, &victim, &Listener::OnEvent);
        EventManager::AddEvent(EventName::StopTipAni, &added, &Listener::OnEvent);
        // Fifty new event names make the manager's storage grow in the middle of a dispatch, which
        // would expose a pointer or iterator into storage that has moved.
        for (int i = 0; i < 50; ++i)
            EventManager::AddEvent("Filler" + std::to_string(i), &FreeListener);
    };
    EventManager::AddEvent(EventName::StopTipAni, changer);
    EventManager::AddEvent(EventName::StopTipAni, &victim, &Listener::OnEvent);
    ASSERT_TRUE(EventManager::DispatchEvent(EventName::StopTipAni).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"changer"}))
        << "removed: not called; added: waits for the next dispatch";
    calls.clear();
    ASSERT_TRUE(EventManager::DispatchEvent(EventName::StopTipAni).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"changer", "added"}));

    // A listener that removes itself and everything else.
    EventManager::RemoveAllEvents();
    calls.clear();
    // Removes its own registration while it is running, so the dispatch has to keep the callable
    // alive until it returns.
    EventManager::Callback clearer = [] {
        calls.push_back("clearer");
        EventManager::RemoveAllEvents();
    };
    EventManager::AddEvent(EventName::AllFound, clearer);
    EventManager::AddEvent(EventName::AllFound, &victim, &Listener::OnEvent);
    ASSERT_TRUE(EventManager::DispatchEvent(EventName::AllFound).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"clearer"}));
    EXPECT_FALSE(EventManager::HasEvent(EventName::AllFound));

    // A listener that dispatches its own name once more.
    calls.clear();
    int depth = 0;
    // The outer dispatch records nested0 and starts the inner one, which records nested1 and its
    // own "free"; the outer one then continues to the second "free". depth is already 1 in the
    // inner call, which ends the recursion.
    EventManager::Callback nested = [&] {
        calls.push_back("nested" + std::to_string(depth));
        if (depth++ == 0) {
            // ASSERT_TRUE returns from the enclosing function, here only the lambda, and therefore
            // needs it to return void.
            ASSERT_TRUE(EventManager::DispatchEvent(EventName::GuideBgScale).ok());
        }
    };
    EventManager::AddEvent(EventName::GuideBgScale, nested);
    EventManager::AddEvent(EventName::GuideBgScale, &FreeListener);
    ASSERT_TRUE(EventManager::DispatchEvent(EventName::GuideBgScale).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"nested0", "nested1", "free", "free"}));
}

TEST_F(EventManagerTest, ListenerWhoseObjectIsGoneIsSkipped) {
    // Deriving from engine::Trackable is what lets the registration find out that the object has
    // been destroyed.
    struct Window : engine::Trackable {
        void OnLanguageChange() { calls.push_back("window"); }
    };
    // An optional allows the object to be destroyed at a chosen point, while the test body and the
    // manager both go on.
    std::optional<Window> window;
    window.emplace();
    EventManager::AddEvent(EventName::OnLanguageChange, &*window, &Window::OnLanguageChange);
    EventManager::AddEvent(EventName::OnLanguageChange, &FreeListener);
    window.reset();  // destroyed without removing its listener
    EXPECT_TRUE(EventManager::DispatchEvent(EventName::OnLanguageChange).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
}

TEST_F(EventManagerTest, MainThreadCallDrainsFiveNamesThenFiveActionsPerCall) {
    Listener a{"a"};
    EventManager::AddEvent(EventName::IsOrganic, &a, &Listener::OnEvent);
    // Names and actions are queued alternately but kept in separate queues, so a call runs its
    // names first and its actions afterwards, whatever the order of queueing.
    for (int i = 0; i < 7; ++i) {
        EventManager::MainThreadDispatchEvent(std::string(EventName::IsOrganic));
        EventManager::Dispatch([i] { calls.push_back("action" + std::to_string(i)); });
    }
    EventManager::MainThreadDispatchEvent(std::string(EventName::WrongOperation));  // no listener

    // Eight names and seven actions are waiting. This call takes five of each and leaves three
    // names and two actions for the next.
    EventManager::MainThreadCall();
    const std::string line = kQueuedPrefix + "IsOrganic";
    EXPECT_EQ(InfoLines(), std::vector<std::string>(5, line));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "a", "a", "a", "action0", "action1",
                                               "action2", "action3", "action4"}));

    lines.clear();
    calls.clear();
    EventManager::MainThreadCall();
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{line, line, kQueuedPrefix + "WrongOperation"}))
        << "a name without listeners still logs its line";
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "action5", "action6"}));

    lines.clear();
    calls.clear();
    // Both queues are empty by now, so this call must log nothing and run nothing.
    EventManager::MainThreadCall();
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, QueuedFailuresAreLoggedAndTheRestStillRuns) {
    Listener a{"a"};
    EventManager::AddEvent("Broken", &a, &Listener::Refuse);
    EventManager::AddEvent(EventName::UpdateUI, &a, &Listener::OnEvent);
    EventManager::MainThreadDispatchEvent("Broken");
    EventManager::MainThreadDispatchEvent(std::string(EventName::UpdateUI));
    EventManager::Dispatch([] { throw std::runtime_error("action broke"); });
    EventManager::Dispatch([] { calls.push_back("after"); });
    // Failures are contained per entry: the refused name does not hold back UpdateUI, and the
    // throwing action does not hold back the one after it.
    EventManager::MainThreadCall();

    EXPECT_EQ(calls, (std::vector<std::string>{"a refused", "a", "after"}));
    std::vector<std::string> errors;
    // Selects Error entries only, because each queued name also logs its Info line.
    for (const auto& l : lines) {
        if (l.level == engine::LogLevel::Error)
            errors.push_back(l.text);
    }
    EXPECT_EQ(errors,
              (std::vector<std::string>{"event \"Broken\": listener 1 of 1 failed: not ready",
                                        "main-thread action threw: action broke"}));
}

TEST_F(EventManagerTest, EntriesQueuedWhileDrainingWaitForTheNextCall) {
    // Draining the name queues the same name and an action. The name waits for the next call
    // although only one of the five places was used, while the action still runs in this call,
    // since actions start after the names.
    EventManager::Callback requeue = [] {
        calls.push_back("requeue");
        EventManager::MainThreadDispatchEvent("Requeue");
        EventManager::Dispatch([] { calls.push_back("queued action"); });
    };
    EventManager::AddEvent("Requeue", requeue);
    EventManager::MainThreadDispatchEvent("Requeue");
    EventManager::MainThreadCall();
    EXPECT_EQ(calls, (std::vector<std::string>{"requeue", "queued action"}))
        << "the action was queued before the action step began";
    calls.clear();
    // The listener queues itself again, so this call repeats the first one exactly and again
    // leaves one name behind.
    EventManager::MainThreadCall();
    EXPECT_EQ(calls, (std::vector<std::string>{"requeue", "queued action"}));
}

}  // namespace
}  // namespace glintora
