#pragma once

namespace glintora {

// One special level.
struct Class_SpecialLevelConfig {
    double id;     // level number, the table key
    double Level;  // screen number: the screen is "UISpecialLevel" + Level
    double Time;   // seconds; carried, not read by the game
};

}  // namespace glintora
