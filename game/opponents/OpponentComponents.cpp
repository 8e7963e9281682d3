/*
 * Makes the opponent models and the windows of this mode known to the engine's component registry,
 * after the screen components have been registered.
 */
#include "game/opponents/OpponentComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/opponents/MoraBase.h"
#include "game/opponents/MoraMan.h"
#include "game/opponents/MoraWomen.h"
#include "game/opponents/UIChooseMoraGender.h"
#include "game/opponents/UIMora.h"
#include "game/opponents/UIMoraFaild.h"
#include "game/opponents/UIMoraModelUnlock.h"
#include "game/opponents/UIMoraReward.h"
#include "game/screens/ScreenComponents.h"

namespace glintora {

void RegisterOpponentComponents() {
    RegisterScreenComponents();
    // Every type is named explicitly, so a further component class needs its own line here, and a
    // renamed or removed one has to be changed here too.
    engine::ComponentRegistry::add<MoraBase>();
    engine::ComponentRegistry::add<MoraMan>();
    engine::ComponentRegistry::add<MoraWomen>();
    engine::ComponentRegistry::add<UIMora>();
    engine::ComponentRegistry::add<UIChooseMoraGender>();
    engine::ComponentRegistry::add<UIMoraFaild>();
    engine::ComponentRegistry::add<UIMoraReward>();
    engine::ComponentRegistry::add<UIMoraModelUnlock>();
}

}  // namespace glintora
