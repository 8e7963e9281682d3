#pragma once

// The clips AudioController can play; a value's name is the clip's file name
// under content/Sound/.

#include <string>

namespace glintora {

enum class AudioSourceType : int {
    CombineFailSound = 0,
    CombineSucceedSound = 1,
    UniversalButtonSound = 2,
    RotarySound = 3,
    GetCoinSound = 4,
    GetPaypalSound = 5,
    Deal = 6,
    PassGame = 7,
};

// "CombineFailSound", ...; the decimal number for values outside the list.
std::string AudioSourceTypeName(AudioSourceType type);

}  // namespace glintora
