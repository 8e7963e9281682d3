#pragma once

// One reset of the game's process-wide state between tests, instead of each
// test saving and restoring what it touches: the data hub (player record,
// tables, level map), the audio player's instance, the server client's
// session fields and the window manager's instance.

namespace gametest {

class GameSingletons {
public:
    // Puts every singleton back to its fresh-start state. Call with no
    // scene running (GameHarness does, before its scene exists and after it
    // is gone).
    static void Reset();
};

}  // namespace gametest
