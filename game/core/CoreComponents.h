#pragma once

// Registers the core services' scene components (AudioManager,
// AudioController) with the engine's registry, together with the engine's
// own components, so prefabs and scene files can name them. Call once at
// start-up, like the other libraries' calls.

namespace glintora {

void RegisterCoreComponents();

}  // namespace glintora
