/*
 * Passes the engine's frame time to the host's Update on each component update.
 */
#include "game/server/ZvlFWHost.h"

#include "engine/time/Time.h"
#include "game/server/Network.h"
#include "game/server/ZvlFW.h"

namespace ZorvelFW {

void ZvlFWHost::update() {
    Network::host().Update(engine::Time::deltaTime());
}

}  // namespace ZorvelFW
