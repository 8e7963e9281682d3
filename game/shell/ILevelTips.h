#pragma once

// The hint overlay (UILevelTips) as the level screens use it: a spotlight
// on the object to find or use. The window implements this; levels fetch it
// through the window manager and never name the window's class.

namespace engine {
class Image;
}

namespace glintora {

class ILevelTips {
public:
    virtual ~ILevelTips() = default;
    virtual void SetTarget(engine::Image* target) = 0;
};

}  // namespace glintora
