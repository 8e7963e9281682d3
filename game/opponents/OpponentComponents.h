#pragma once

namespace glintora {

// Registers the rock-paper-scissors components and windows (and, first,
// the menu windows') with the engine's component registry.
void RegisterOpponentComponents();

}  // namespace glintora
