/*
 * Adds the demo's component types to the engine's registry after running the shell's own
 * registration, so one call covers both.
 */
#include "game/demo/DemoComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/demo/DemoPinchPad.h"
#include "game/demo/DemoScene.h"
#include "game/demo/DemoWidgets.h"
#include "game/shell/ShellComponents.h"

namespace glintora {

void RegisterDemoComponents() {
    RegisterShellComponents();
    engine::ComponentRegistry::add<DemoScene>();
    engine::ComponentRegistry::add<DemoWidgets>();
    engine::ComponentRegistry::add<DemoPinchPad>();
}

}  // namespace glintora
