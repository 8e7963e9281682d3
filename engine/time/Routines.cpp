/*
 * Steps started routines through their calls and waits, keeping the unfinished ones in one static
 * list. start runs a new routine up to its first wait and lists it only if something is left;
 * update then resumes the listed ones once a frame through run. An ended routine is only flagged
 * done, and update erases flagged entries after its pass, so the indices it walks stay valid while
 * actions start or stop others.
 */
#include "engine/time/Routines.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

std::vector<Routines::Running>& Routines::list() {
    static std::vector<Running> l;
    return l;
}

bool Routines::ownerLive(const Running& r) {
    Component* c = r.owner.get();
    return c && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying();
}

void Routines::run(Running& r, bool newFrame, float dt) {
    if (r.waiting) {
        const Routine::Step& s = r.routine.steps_[r.next];
        if (s.kind == Routine::Kind::Wait) {
            // Overshoot is not carried over: a 1 s wait on 0.3 s frames ends on the fourth frame,
            // at 1.2 s, and the next wait starts from its full length.
            r.waitLeft -= dt;
            if (r.waitLeft > 1e-4f)
                return;  // float frame times fall just short
        } else if (s.kind == Routine::Kind::Frame) {
            if (!newFrame)
                return;
        } else if (s.kind == Routine::Kind::Until) {
            if (!s.condition())
                return;
        }
        r.waiting = false;
        ++r.next;
    }
    while (!r.done) {
        // Checked before each step, since the previous action may have deactivated the owner.
        if (!ownerLive(r)) {
            r.done = true;
            return;
        }
        if (r.next >= r.routine.steps_.size()) {
            // An endless count (-1) is left alone. With repeat(3) the count goes 3, 2, 1, 0 and
            // the third round is the last; repeat(0) still plays one round.
            if (r.roundsLeft > 0)
                --r.roundsLeft;
            if (r.roundsLeft == 0 || r.routine.steps_.empty()) {
                r.done = true;
                return;
            }
            r.next = 0;
            // A repeating routine without any wait would spin forever.
            bool hasWait = std::any_of(r.routine.steps_.begin(), r.routine.steps_.end(),
                                       [](const auto& s) { return s.kind != Routine::Kind::Call; });
            if (!hasWait) {
                r.done = true;
                return;
            }
        }
        const Routine::Step& s = r.routine.steps_[r.next];
        if (s.kind == Routine::Kind::Call) {
            ++r.next;
            if (s.action) {
                Routine::Action a = s.action;  // the step list may change under the call
                a();
            }
            continue;
        }
        // A condition that already holds is passed at once; a wait or frame step parks until a
        // later update, even wait(0).
        if (s.kind == Routine::Kind::Until && s.condition()) {
            ++r.next;
            continue;
        }
        r.waiting = true;
        r.waitLeft = s.seconds;
        return;
    }
}

Routines::Id Routines::start(Component& owner, Routine routine) {
    // Routines end with their object's activity, even if it comes back; the
    // scene reports it through the hook (installed with the first routine).
    static const bool hooked = (Component::addDeactivationHook(&Routines::stopAll), true);
    (void)hooked;
    Running r;
    r.id = ++nextId_;
    r.owner = &owner;
    r.roundsLeft = routine.repeat_;
    r.routine = std::move(routine);
    Id id = r.id;
    // Runs up to the first wait now, as starting a routine does.
    run(r, false, 0);
    if (!r.done)
        list().push_back(std::move(r));
    return id;
}

void Routines::stop(Id id) {
    for (auto& r : list())
        if (r.id == id)
            r.done = true;
}

void Routines::stopAll(const Component& owner) {
    for (auto& r : list())
        if (r.owner.get() == &owner)
            r.done = true;
}

bool Routines::isRunning(Id id) {
    for (auto& r : list())
        if (r.id == id && !r.done && ownerLive(r))
            return true;
    return false;
}

std::size_t Routines::runningCount() {
    std::size_t n = 0;
    for (auto& r : list())
        if (!r.done && ownerLive(r))
            ++n;
    return n;
}

void Routines::update(float dt) {
    auto& l = list();
    // Routines started by actions in this pass lie beyond count and are next advanced a frame
    // later.
    std::size_t count = l.size();
    for (std::size_t i = 0; i < count && i < l.size(); ++i) {
        if (l[i].done)
            continue;
        if (!ownerLive(l[i])) {
            l[i].done = true;
            continue;
        }
        Running r = std::move(l[i]);  // actions may start routines (and grow the list)
        l[i].done = true;
        run(r, true, dt);
        l[i] = std::move(r);
    }
    std::erase_if(l, [](const Running& r) { return r.done; });
}

// Remaining steps are dropped without running. Ids go on counting, so an old id does not match a
// routine started afterwards.
void Routines::clear() {
    list().clear();
}

}  // namespace engine
