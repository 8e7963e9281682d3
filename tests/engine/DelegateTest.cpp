/*
 * Exercises single and multicast delegates: equality, calls, heap use, weak targets, and changes
 * made while an event is running. Most targets append a label to the list behind gCalls, which the
 * fixture sets up for each test, so comparing that list shows who was called and in what order.
 * Targets derived from Trackable or Object are followed weakly and may die before the delegate; a
 * Recorder is not followed and has to outlive the calls made to it.
 */
#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MulticastDelegate.h"
#include "engine/core/Trackable.h"
#include "engine/scene/Object.h"

// Counts heap allocations made on this thread, to show which delegate forms
// stay off the heap.
#include "CountingNew.h"

namespace {

using engine::Delegate;
using engine::MulticastDelegate;

// Points at the running fixture's list and is null outside a DelegateTest, so the recording
// functions may be called only between SetUp and TearDown.
std::vector<std::string>* gCalls = nullptr;

struct Recorder {
    std::string name;
    void A() { gCalls->push_back(name + ".A"); }
    void B() { gCalls->push_back(name + ".B"); }
    int Twice(int x) const { return 2 * x; }
};

struct Base {
    virtual ~Base() = default;
    virtual void Hit() { gCalls->push_back("Base.Hit"); }
    int padding = 0;
};
// The virtual destructor and the member give this base a size of its own, which pushes the Base
// part of Derived away from the start of the object.
struct Other {
    virtual ~Other() = default;
    int more = 0;
};
// Base is not the first base, so Derived* and Base* differ in value.
struct Derived : Other, Base {
    void Hit() override { gCalls->push_back("Derived.Hit"); }
};

// Deriving from Trackable is what makes a delegate to this object weak.
struct Component : engine::Trackable {
    void Tick() { gCalls->push_back("Component.Tick"); }
};

void FreeOne() {
    gCalls->push_back("FreeOne");
}
void FreeTwo() {
    gCalls->push_back("FreeTwo");
}

class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(DelegateTest, EqualityIsSameTargetAndSameMethod) {
    Recorder r1{"r1"};
    Recorder r2{"r2"};
    auto stateless = [] { gCalls->push_back("lambda"); };
    auto otherStateless = [] { gCalls->push_back("other lambda"); };
    int captured = 0;
    // Both closures capture the same variable and have the same body, yet they are separate
    // objects. Equality goes by the closure a delegate holds, which a copy shares.
    Delegate<void()> closure = [&captured] { ++captured; };
    Delegate<void()> sameClosureLambda = [&captured] { ++captured; };
    Derived derived;

    struct Case {
        const char* what;
        Delegate<void()> a;
        Delegate<void()> b;
        bool equal;
    };
    const Case cases[] = {
        {"same object, same method", {&r1, &Recorder::A}, {&r1, &Recorder::A}, true},
        {"same object, other method", {&r1, &Recorder::A}, {&r1, &Recorder::B}, false},
        {"other object, same method", {&r1, &Recorder::A}, {&r2, &Recorder::A}, false},
        {"same free function", &FreeOne, FreeOne, true},
        {"other free function", &FreeOne, &FreeTwo, false},
        {"same stateless lambda", stateless, stateless, true},
        {"other stateless lambda", stateless, otherStateless, false},
        {"closure and its copy", closure, closure, true},
        {"two closures of the same text", closure, sameClosureLambda, false},
        {"object bound as Derived* and as Base*",
         {&derived, &Base::Hit},
         {static_cast<Base*>(&derived), &Base::Hit},
         true},
        {"member and free function", {&r1, &Recorder::A}, &FreeOne, false},
        {"two empty delegates", {}, nullptr, true},
        {"empty and bound", {}, &FreeOne, false},
    };
    // Compares in both directions, since the two sides may have been bound in different forms.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

TEST_F(DelegateTest, CallsTheBoundTarget) {
    Recorder r{"r"};
    Derived derived;
    Delegate<void()> member(&r, &Recorder::A);
    Delegate<void()> free = &FreeTwo;
    // Binding Base::Hit through a Base pointer keeps virtual dispatch, so the override runs.
    Delegate<void()> virtualCall(static_cast<Base*>(&derived), &Base::Hit);
    member();
    free();
    virtualCall();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.A", "FreeTwo", "Derived.Hit"}));

    const Recorder constant{"c"};
    Delegate twice(&constant, &Recorder::Twice);  // deduced: Delegate<int(int)>
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(Delegate<int(int)>()(5), 0) << "an empty delegate returns R{}";
}

TEST_F(DelegateTest, OnlyClosuresWithStateAllocate) {
    Recorder r{"r"};
    auto stateless = [] {};
    int state = 0;

    // The count is read after the Recorder and its name exist, so only the delegates are measured.
    // Of these only the empty lambda is called, because the recording targets build strings and
    // grow a vector, which could allocate.
    long before = testsupport::threadAllocations;
    Delegate<void()> member(&r, &Recorder::A);
    Delegate<void()> free = &FreeOne;
    Delegate<void()> lambda = stateless;
    Delegate<void()> copy = member;
    copy = free;
    lambda();
    EXPECT_EQ(testsupport::threadAllocations - before, 0);

    before = testsupport::threadAllocations;
    Delegate<void()> closure = [&state] { ++state; };
    Delegate<void()> closureCopy = closure;
    // Called through the copy, yet `state` becomes 1: the copy reaches the same captured reference
    // without a second allocation.
    closureCopy();
    EXPECT_EQ(testsupport::threadAllocations - before, 1)
        << "one allocation for the closure, none for its copy";
    EXPECT_EQ(state, 1);
}

TEST_F(DelegateTest, WeaklyBoundObjectThatIsGoneIsNotCalled) {
    // The optional lets the test end the object's life at a chosen moment and later build another
    // one in the same storage.
    std::optional<Component> slot;
    slot.emplace();
    Delegate<void()> first(&*slot, &Component::Tick);
    EXPECT_TRUE(first.isWeak());
    first();
    slot.reset();
    EXPECT_TRUE(first.expired());
    first();  // must not reach the destroyed object
    EXPECT_EQ(calls, (std::vector<std::string>{"Component.Tick"}));

    // A new object at the same address is not the old target.
    slot.emplace();
    // Address and method match those of `first`, so the inequality must come from the identity of
    // the tracked object. Comparing addresses alone would take the new object for the old one.
    Delegate<void()> second(&*slot, &Component::Tick);
    EXPECT_NE(first, second);
    EXPECT_FALSE(second.expired());

    Recorder plain{"p"};
    EXPECT_FALSE(Delegate<void()>(&plain, &Recorder::A).isWeak());

    // Scene objects are followed the same way.
    struct SceneProbe : engine::Object {
        void Tick() { gCalls->push_back("SceneProbe.Tick"); }
    };
    auto probe = std::make_unique<SceneProbe>();
    Delegate<void()> scene(probe.get(), &SceneProbe::Tick);
    EXPECT_TRUE(scene.isWeak());
    probe.reset();
    scene();
    // The last entry is still the one from the first part, so the call on the destroyed probe
    // recorded nothing.
    EXPECT_EQ(calls.back(), "Component.Tick");
}

TEST_F(DelegateTest, MulticastCallsInOrderAndRemovesTheFirstEqual) {
    Recorder r1{"r1"};
    Recorder r2{"r2"};
    MulticastDelegate<void()> event;
    event.add(&r1, &Recorder::A);
    event.add(&r2, &Recorder::A);
    // The same target may be added twice; it is kept twice and called twice.
    event += Delegate<void()>(&r1, &Recorder::A);
    event.add(Delegate<void()>());  // ignored
    EXPECT_EQ(event.size(), 3u);
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"r1.A", "r2.A", "r1.A"}));

    calls.clear();
    // Removes one entry, the earliest match, so the order goes from r1, r2, r1 to r2, r1. That is
    // why the event still contains r1.A at the end.
    EXPECT_TRUE(event.remove(&r1, &Recorder::A));
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"r2.A", "r1.A"}));
    EXPECT_FALSE(event.remove(&r1, &Recorder::B));
    EXPECT_TRUE(event.contains({&r1, &Recorder::A}));
}

// A call reaches the targets present when it began that are still present at
// their turn; additions wait for the next call.
TEST_F(DelegateTest, MulticastChangedFromInsideACall) {
    MulticastDelegate<void()> event;
    Recorder late{"late"};
    Recorder victim{"victim"};
    bool changed = false;
    Delegate<void()> changer = [&] {
        gCalls->push_back("changer");
        // The listener edits the event only on its first call. Without this guard the second call
        // would try the removal again and add another hundred listeners.
        if (changed)
            return;
        changed = true;
        event.remove({&victim, &Recorder::A});
        for (int i = 0; i < 100; ++i)
            event.add(&late, &Recorder::A);  // grows the storage
    };
    event.add(changer);
    // The victim comes after the changer, so it is removed before its turn in the same call.
    event.add(&victim, &Recorder::A);
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"changer"}));
    // The changer and the 100 additions remain. None of the additions ran in the call that added
    // them.
    EXPECT_EQ(event.size(), 101u);

    calls.clear();
    event();
    EXPECT_EQ(calls.size(), 101u);
    EXPECT_EQ(calls.front(), "changer");
    EXPECT_EQ(calls.back(), "late.A");
}

// A listener whose object is destroyed is neither called nor kept: the
// event drops it at its next call (or when the next listener is added), and
// the others still run in order.
TEST_F(DelegateTest, MulticastDropsATargetThatIsDestroyed) {
    MulticastDelegate<void()> event;
    Recorder kept{"kept"};
    std::optional<Component> gone;
    gone.emplace();
    event.add(&kept, &Recorder::A);
    event.add(&*gone, &Component::Tick);
    event.add(&kept, &Recorder::B);
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"kept.A", "Component.Tick", "kept.B"}));

    calls.clear();
    gone.reset();
    // size() counts an expired listener until a call or an addition sweeps it out.
    EXPECT_EQ(event.size(), 3u) << "not dropped before anything touches the event";
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"kept.A", "kept.B"}));
    EXPECT_EQ(event.size(), 2u);

    // Destroyed while the event is being called: skipped at its turn and
    // swept once the call is over.
    gone.emplace();
    // Captures the optional by reference and is added first below, so the target dies after the
    // call has begun but before its own turn.
    Delegate<void()> killer = [&] { gone.reset(); };
    MulticastDelegate<void()> second;
    second.add(killer);
    second.add(&*gone, &Component::Tick);
    calls.clear();
    second();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(second.size(), 1u);

    // Adding drops expired ones as well.
    gone.emplace();
    second.add(&*gone, &Component::Tick);
    gone.reset();
    second.add(&kept, &Recorder::A);
    // The killer and kept.B's owner remain, with the expired Tick swept out; without the sweep
    // there would be three.
    EXPECT_EQ(second.size(), 2u);
}

TEST_F(DelegateTest, MulticastPassesArgumentsToEach) {
    MulticastDelegate<void(const std::string&, int)> event;
    std::string seen;
    // The two listeners join the arguments in opposite orders, so one string shows that both ran,
    // in the order they were added, with the same values.
    event += [&seen](const std::string& s, int n) { seen += s + std::to_string(n) + ";"; };
    event += [&seen](const std::string& s, int n) { seen += std::to_string(n) + s + ";"; };
    event("x", 7);
    EXPECT_EQ(seen, "x7;7x;");
}

}  // namespace

namespace {

// std::stable_sort takes its buffer from nothrow new; with a sanitizer that
// buffer must still be released by the matching replaced operator delete.
TEST(AllocationCounting, NothrowBuffersPairWithTheReplacedDelete) {
    // The values start unsorted so that the sort has real work to do.
    std::vector<int> values{5, 3, 1, 4, 2, 9, 7};
    std::stable_sort(values.begin(), values.end());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

}  // namespace
