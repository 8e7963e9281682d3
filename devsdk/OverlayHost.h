#pragma once

// Runs an OverlayPresenter's frame on the main thread.

#include <memory>

#include "engine/scene/Component.h"

namespace devsdk {

class OverlayPresenter;

class OverlayHost final : public engine::Component {
    ENGINE_COMPONENT(OverlayHost)
public:
    std::weak_ptr<OverlayPresenter> presenter;

protected:
    void update() override;
};

}  // namespace devsdk
