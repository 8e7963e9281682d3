#pragma once

namespace glintora {

// Registers the menu windows' components (and, first, the shell's) with
// the engine's component registry, so scenes and prefabs can name them.
void RegisterScreenComponents();

}  // namespace glintora
