#pragma once

// Whether the player is typing: a text input asks for the keyboard when it
// is focused and gives it back when editing ends. On the desktop the window
// back end turns this into SDL's text input (and places the IME's candidate
// window at the field); on a phone it shows and hides the soft keyboard.
// Without a platform (headless, tests) the state is only recorded. Text,
// keys and compositions arrive as InputEvents either way. Main thread only.

#include "engine/math/Rect.h"

namespace engine {

class TextInputService {
public:
    // What the platform does when typing starts and stops. `area` is the
    // edited field's rectangle in target pixels (origin top-left, y down).
    class Platform {
    public:
        virtual ~Platform() = default;
        virtual void startTextInput(const Rect& area) = 0;
        virtual void stopTextInput() = 0;
    };

    // Starts typing into the field at `area` (again: moves the IME's window).
    static void start(const Rect& area);
    static void stop();
    static bool active() { return active_; }
    // The area given to the last start.
    static Rect area() { return area_; }

    // The platform installs itself (null removes it). Installing while typing
    // is active starts it on the new platform.
    static void setPlatform(Platform* platform);
    static Platform* platform() { return platform_; }

private:
    static inline Platform* platform_ = nullptr;
    static inline bool active_ = false;
    static inline Rect area_;
};

}  // namespace engine
