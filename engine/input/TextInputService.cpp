/*
 * Keeps the typing state and the field's area whether or not a platform is installed, and passes
 * starts and stops on to one that is.
 */
#include "engine/input/TextInputService.h"

namespace engine {

void TextInputService::start(const Rect& area) {
    active_ = true;
    area_ = area;
    if (platform_)
        platform_->startTextInput(area);
}

void TextInputService::stop() {
    if (!active_)
        return;
    active_ = false;
    if (platform_)
        platform_->stopTextInput();
}

void TextInputService::setPlatform(Platform* platform) {
    platform_ = platform;
    if (platform_ && active_)
        platform_->startTextInput(area_);
}

}  // namespace engine
