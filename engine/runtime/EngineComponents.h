#pragma once

// The engine's own components (canvas, image, text, the widgets, layout,
// audio source, animator, particle system) by the names prefabs use. The
// frame driver registers them when it is created; code that builds objects
// from prefabs without one (tools, tests) calls this first. Registering
// again is harmless.

namespace engine {

void registerEngineComponents();

}  // namespace engine
