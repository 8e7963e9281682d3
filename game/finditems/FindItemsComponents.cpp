/*
 * Adds the component types that find-items prefabs name to the engine's registry, after the
 * shell's own.
 */
#include "game/finditems/FindItemsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/finditems/FindItemsContent.h"
#include "game/finditems/ItemDrags.h"
#include "game/finditems/ItemHunter.h"
#include "game/finditems/ItemInFind.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/finditems/PinchZoom.h"
#include "game/finditems/UIFindItemsLevel.h"
#include "game/shell/ShellComponents.h"

namespace glintora {

void RegisterFindItemsComponents() {
    RegisterShellComponents();
    // A prefab can name a component of this folder only once its type is added, so a new one needs
    // its own line in this list.
    engine::ComponentRegistry::add<ItemInFind>();
    engine::ComponentRegistry::add<ItemNeedFound>();
    engine::ComponentRegistry::add<ItemDrags>();
    engine::ComponentRegistry::add<ItemHunter>();
    engine::ComponentRegistry::add<PinchZoom>();
    engine::ComponentRegistry::add<FindItemsContent>();
    engine::ComponentRegistry::add<UIFindItemsLevel>();
}

}  // namespace glintora
