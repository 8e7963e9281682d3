#include "game/screens/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/UIHome.h"
#include "game/shell/ShellComponents.h"

namespace glintora {

void RegisterScreenComponents() {
    RegisterShellComponents();
    engine::ComponentRegistry::add<UIHome>();
}

}  // namespace glintora
