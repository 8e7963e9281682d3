#pragma once

namespace glintora {

// Registers the find-items components (ItemInFind, ItemNeedFound,
// ItemDrags, ItemHunter, PinchZoom) and the shell's, which level screens use, so
// prefabs can name them. Call once at start-up.
void RegisterFindItemsComponents();

}  // namespace glintora
