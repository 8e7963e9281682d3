#include "game/core/AudioSourceType.h"

#include <array>
#include <string>

namespace glintora {

std::string AudioSourceTypeName(AudioSourceType type) {
    static constexpr std::array<std::string_view, 8> kNames = {"CombineFailSound",
                                                               "CombineSucceedSound",
                                                               "UniversalButtonSound",
                                                               "RotarySound",
                                                               "GetCoinSound",
                                                               "GetPaypalSound",
                                                               "Deal",
                                                               "PassGame"};
    const int i = static_cast<int>(type);
    if (i >= 0 && i < static_cast<int>(kNames.size()))
        return std::string(kNames[static_cast<std::size_t>(i)]);
    // Outside the list there is no clip of that name: the digits keep the
    // lookup well defined (and missing) rather than aliasing a real clip.
    return std::to_string(i);
}

}  // namespace glintora
