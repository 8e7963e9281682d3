#pragma once

// The six save files as a returning player has them: the record given, the
// level map of the level table, no stars anywhere and one hint used on
// level 3. Tests that start the game past its first start write these.

#include "game/core/PlayerData.h"

namespace gametest {

// False when a file could not be written.
bool WriteReturningPlayer(const glintora::PlayerData& record);

}  // namespace gametest
