#pragma once

// The component that gives the framework host object its frame: on the
// object "ZvlFW" in the current scene, each update runs
// Network::host().Update(Time::deltaTime()). The host's state lives in ZvlFW,
// which outlives scenes; a new scene gets a new ZvlFW object on the next use
// of Network::instance().

#include "engine/scene/Component.h"

namespace ZorvelFW {

class ZvlFWHost : public engine::Component {
    ENGINE_COMPONENT(ZvlFWHost)

protected:
    void update() override;
};

}  // namespace ZorvelFW
