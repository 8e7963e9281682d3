#pragma once

// Runs the routines of every component; the frame driver advances them once
// per frame after the components' updates.

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"

namespace engine {

class Component;

class Routines {
public:
    using Id = int;

    static Id start(Component& owner, Routine routine);
    static void stop(Id id);
    static void stopAll(const Component& owner);
    static bool isRunning(Id id);
    static std::size_t runningCount();

    static void update(float dt);
    static void clear();

private:
    struct Running {
        Id id;
        Handle<Component> owner;
        Routine routine;
        std::size_t next = 0;
        float waitLeft = 0;
        bool waiting = false;
        int roundsLeft = 1;
        bool done = false;
    };
    static bool ownerLive(const Running& r);
    static void run(Running& r, bool newFrame, float dt);
    static std::vector<Running>& list();
    static inline Id nextId_ = 0;
};

}  // namespace engine
