/*
 * Loads the atlas once on awake, then runs a repeating routine between enable and disable that
 * shows one frame per step. The routine id links the two, so each enable's loop is ended by the
 * following disable.
 */
#include "game/shell/AniCoin.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/DataPath.h"

namespace glintora {

void AniCoin::awake() {
    auto atlas = engine::Resources::loadAtlas(DataPath::AtlasPath + "AniCoin");
    if (!atlas) {
        engine::Log::error("AniCoin: " + atlas.error().message);
        return;
    }
    spriteAtlas = atlas.value();
}

void AniCoin::onEnable() {
    engine::Handle<AniCoin> self(this);
    routine_ = engine::Routines::start(*this, engine::Routine()
                                                  .call([self] {
                                                      // The step tests the handle before using it, as the
                                                      // routine holds no ownership of the component.
                                                      if (self)
                                                          self->ShowNext();
                                                  })
                                                  .wait(0.1f)
                                                  .repeat());
}

void AniCoin::onDisable() {
    // Also when only the component is switched off: a loop left running
    // would run beside the next one and double the speed.
    engine::Routines::stop(routine_);
}

void AniCoin::ShowNext() {
    if (imgCoin && spriteAtlas) {
        if (auto sprite = spriteAtlas->getSprite(std::to_string(index)))
            imgCoin->sprite = *sprite;
    }
    // Advances even when no sprite was set; 8 goes to 9, and 9 wraps to 1.
    index = index >= 9 ? 1 : index + 1;
}

}  // namespace glintora
