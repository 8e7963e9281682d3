#include "game/core/CoreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/AudioController.h"
#include "game/core/AudioManager.h"

namespace glintora {

void RegisterCoreComponents() {
    engine::ComponentRegistry::add<AudioManager>();
    engine::ComponentRegistry::add<AudioController>();
}

}  // namespace glintora
