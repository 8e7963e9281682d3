#pragma once

namespace glintora {

// Registers the shell's components (UIBase, UIManager, UITips, UICallBack,
// IAdaptiveEvent, and the demo scene's DemoScene) so prefabs can name them. Call once at start-up.
void RegisterShellComponents();

}  // namespace glintora
