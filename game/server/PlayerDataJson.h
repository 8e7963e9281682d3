#pragma once

// The cloud copy's layout of the player record: a JSON object with one member
// per field, under the field's name (the names of the save files). Lists are
// arrays of their elements; non-finite numbers are the strings "NaN",
// "Infinity" and "-Infinity". Reading takes every member it knows, keeps the
// default of a member that is missing (a record written by an older game) and
// fails on a member of the wrong type or out of range.

#include <nlohmann/json.hpp>

#include "game/core/PlayerData.h"

namespace glintora {

void to_json(nlohmann::json& j, const PlayerData& data);
void from_json(const nlohmann::json& j, PlayerData& data);

}  // namespace glintora
