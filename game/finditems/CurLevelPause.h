#pragma once

// Pausing and resuming the open level and the HUD while a find plays: the
// level screen is the window (UIBase) an object of the picture sits in, the
// HUD is the window manager's UIMain. Neither receives touches while paused.

namespace engine {
class GameObject;
}

namespace glintora {

class CurLevelPause {
public:
    static void Pause(const engine::GameObject& inLevel);
    static void Resume(const engine::GameObject& inLevel);
};

}  // namespace glintora
