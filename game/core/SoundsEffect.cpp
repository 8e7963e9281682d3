#include "game/core/SoundsEffect.h"

#include <array>
#include <string>

namespace glintora {

std::string SoundsEffectName(SoundsEffect sound) {
    static constexpr std::array<std::string_view, 6> kNames = {
        "BGM",      "CorrectOperation", "OpenLevelPass", "OperationFailed", "UniversalBtnClick",
        "FindRight"};
    const int i = static_cast<int>(sound);
    if (i >= 0 && i < static_cast<int>(kNames.size()))
        return std::string(kNames[static_cast<std::size_t>(i)]);
    // Outside the list there is no clip of that name: the digits keep the
    // lookup well defined (and missing) rather than aliasing a real clip.
    return std::to_string(i);
}

}  // namespace glintora
