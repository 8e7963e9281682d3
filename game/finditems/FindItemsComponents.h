#pragma once

namespace glintora {

// Registers the find-items components (the level screen UIFindItemsLevel,
// FindItemsContent, ItemInFind, ItemNeedFound, ItemDrags, ItemHunter,
// PinchZoom) and the shell's, which level screens use, so prefabs can name
// them. Call once at start-up.
void RegisterFindItemsComponents();

}  // namespace glintora
