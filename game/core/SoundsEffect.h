#pragma once

// The game's sound effects. A value's name is also the name of its clip in
// AudioManager (content/Sound/<name>).

#include <string>

namespace glintora {

enum class SoundsEffect : int {
    BGM = 0,                // background music
    CorrectOperation = 1,   // level solved
    OpenLevelPass = 2,      // the pass screen opens
    OperationFailed = 3,    // wrong tap
    UniversalBtnClick = 4,  // button click
    FindRight = 5,          // an item found
};

// "BGM", "CorrectOperation", ...; the decimal number for values outside the
// list, as an enumeration's name reads in the game's own language.
std::string SoundsEffectName(SoundsEffect sound);

}  // namespace glintora
