#pragma once

// Marks the component of an object the player must find on a level screen.
// Level control counts them on a special level's screen, which has no table
// row of its own, to set its star thresholds.

namespace glintora {

class IFindableItem {
public:
    virtual ~IFindableItem() = default;
};

}  // namespace glintora
