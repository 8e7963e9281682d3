#pragma once

namespace glintora {

// Registers the shell's components (UIBase, UIManager, UITips, UICallBack,
// IAdaptiveEvent and the small widgets) and the core ones they use (the
// audio player) so prefabs can name them. Call once at start-up.
void RegisterShellComponents();

}  // namespace glintora
