#pragma once

// What `state` prints and `expect` checks: one JSON object of the running
// game. Keys: `windows` (registered name -> {active, sibling}), the open
// level's fields of the scene controller under their own names, `player`
// (every field of the player record by name), the three star maps and
// `levelConfigs` (keys as the numbers' default text), `toast` (the text
// showing, or null), `hud` (null, or what the heads-up display shows) and
// `level` (null, or the open level screen's name and
// the findable objects (ItemInFind) still to find (isFinish false) that
// show, each with its scene path and screen rectangle in design pixels),
// `spotlight` (null, or the hint's or tutorial's hole: its target's scene
// path, centre and radius in design pixels).

#include "engine/testing/DesignSpace.h"
#include "engine/testing/JsonCheck.h"

namespace glintora {

class GameState {
public:
    // The state of the current scene's game: its UIManager and the
    // DataManager. Without a UIManager, `windows` is empty and the level
    // fields, `toast` and `level` are null.
    static engine::Json capture(const engine::DesignSpace& screen);
};

}  // namespace glintora
