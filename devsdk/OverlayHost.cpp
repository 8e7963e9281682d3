/*
 * Drives the presenter each frame while it lives, on time that ignores the time scale.
 */
#include "devsdk/OverlayHost.h"

#include "devsdk/OverlayPresenter.h"
#include "engine/time/Time.h"

namespace devsdk {

void OverlayHost::update() {
    if (auto p = presenter.lock())
        p->frame(engine::Time::unscaledDeltaTime());
}

}  // namespace devsdk
