/*
 * Fills the engine's component registry with the shell's types, one call for each, after the core
 * components. Each call takes the type itself as its template argument, so the header of every
 * registered class is included above.
 */
#include "game/shell/ShellComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/shell/AniCoin.h"
#include "game/shell/AniEvent.h"
#include "game/shell/AnimatorEvent.h"
#include "game/shell/IAdaptiveEvent.h"
#include "game/shell/SetCameraAndCanvas.h"
#include "game/shell/UIBase.h"
#include "game/shell/UICallBack.h"
#include "game/shell/UIManager.h"
#include "game/shell/UINoNetwork.h"
#include "game/shell/UITips.h"
#include "game/shell/UniversalButton.h"
#include "game/shell/UniversalToggle.h"

namespace glintora {

void RegisterShellComponents() {
    RegisterCoreComponents();  // windows and scenes use the audio player
    // The plain base is registered as well: it has no pure virtual methods, so it can serve as a
    // window without a derived class.
    engine::ComponentRegistry::add<UIBase>();
    engine::ComponentRegistry::add<UIManager>();
    engine::ComponentRegistry::add<UITips>();
    engine::ComponentRegistry::add<UINoNetwork>();
    engine::ComponentRegistry::add<SetCameraAndCanvas>();
    engine::ComponentRegistry::add<UICallBack>();
    // Concrete despite its name: Adaptive has a body here, so the class can be created as it
    // stands.
    engine::ComponentRegistry::add<IAdaptiveEvent>();
    engine::ComponentRegistry::add<UniversalButton>();
    engine::ComponentRegistry::add<AniCoin>();
    engine::ComponentRegistry::add<UniversalToggle>();
    engine::ComponentRegistry::add<AniEvent>();
    engine::ComponentRegistry::add<AnimatorEvent>();
}

}  // namespace glintora
