#include "game/screens/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/ItemLevel.h"
#include "game/screens/MainScrollView.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIStageList.h"
#include "game/shell/ShellComponents.h"

namespace glintora {

void RegisterScreenComponents() {
    RegisterShellComponents();
    engine::ComponentRegistry::add<MainScrollView>();
    engine::ComponentRegistry::add<UIHome>();
    engine::ComponentRegistry::add<ItemLevel>();
    engine::ComponentRegistry::add<UIStageList>();
}

}  // namespace glintora
