#pragma once

namespace glintora {

// Registers the demo's components (DemoScene, DemoWidgets, DemoPinchPad)
// and, first, the shell's and core's ones they use, so the demo scene and
// its windows load from content. Call once at start-up.
void RegisterDemoComponents();

}  // namespace glintora
