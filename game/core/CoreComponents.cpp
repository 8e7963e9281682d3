#include "game/core/CoreComponents.h"

#include "engine/runtime/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AudioController.h"
#include "game/core/AudioManager.h"

namespace glintora {

void RegisterCoreComponents() {
    // The game's prefabs name engine components beside these, and some are
    // built before a frame driver exists (which registers the engine's too).
    engine::registerEngineComponents();
    engine::ComponentRegistry::add<AudioManager>();
    engine::ComponentRegistry::add<AudioController>();
}

}  // namespace glintora
