/*
 * Turns an animation event's text into starting or clearing a particle system, looked up when `ps`
 * is empty.
 */
#include "game/shell/AniEvent.h"

namespace glintora {

void AniEvent::Play(const std::string& isplay) {
    if (!ps)
        ps = getComponentInChildren<engine::ParticleSystem>();
    if (!ps)
        return;
    if (isplay == "play")
        ps->play(true);
    else
        ps->stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

}  // namespace glintora
