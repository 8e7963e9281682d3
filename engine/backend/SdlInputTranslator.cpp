#include "engine/backend/SdlInputTranslator.h"

namespace engine {

void SdlInputTranslator::setSizes(int targetWidth, int targetHeight, int windowWidth,
                                  int windowHeight) {
    targetW_ = static_cast<float>(targetWidth > 0 ? targetWidth : 1);
    targetH_ = static_cast<float>(targetHeight > 0 ? targetHeight : 1);
    windowW_ = static_cast<float>(windowWidth > 0 ? windowWidth : targetW_);
    windowH_ = static_cast<float>(windowHeight > 0 ? windowHeight : targetH_);
}

Vector2 SdlInputTranslator::fromWindow(float x, float y) const {
    return {x * targetW_ / windowW_, y * targetH_ / windowH_};
}

int SdlInputTranslator::fingerId(SDL_FingerID finger, bool allocate) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end())
        return it->second;
    if (!allocate)
        return -1;
    int id = 1;
    for (;;) {
        bool taken = false;
        for (auto& [f, used] : fingers_)
            taken = taken || used == id;
        if (!taken)
            break;
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

void SdlInputTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    auto pointer = [&](InputEventKind kind, int id, Vector2 at) {
        InputEvent ev;
        ev.kind = kind;
        ev.pointerId = id;
        ev.position = at;
        out.push_back(std::move(ev));
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A touch screen's copy of a finger: the finger events carry it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return;
            const Vector2 at =
                fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_)
                return;  // a repeated press or a release we never saw pressed
            mouseDown_ = down;
            mouseAt_ = at;
            pointer(down ? InputEventKind::PointerDown : InputEventKind::PointerUp, 0, at);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
                return;
            const Vector2 at =
                fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (at == mouseAt_)
                return;
            mouseAt_ = at;
            pointer(InputEventKind::PointerMove, 0, at);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse's copy of itself as a finger (SDL_HINT_MOUSE_TOUCH_EVENTS).
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return;
            const Vector2 at{e.tfinger.x * targetW_, e.tfinger.y * targetH_};
            const int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0)
                return;  // motion or lift of a finger that went down before we started
            if (e.type == SDL_FINGERDOWN) {
                if (fingerAt_.count(id))
                    return;  // already down
                fingerAt_[id] = at;
                pointer(InputEventKind::PointerDown, id, at);
            } else if (e.type == SDL_FINGERMOTION) {
                fingerAt_[id] = at;
                pointer(InputEventKind::PointerMove, id, at);
            } else {
                fingers_.erase(e.tfinger.fingerId);
                fingerAt_.erase(id);
                pointer(InputEventKind::PointerUp, id, at);
            }
            return;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                if (e.key.repeat)
                    return;
                InputEvent ev;
                ev.kind = InputEventKind::BackKey;
                out.push_back(std::move(ev));
                return;
            }
            EditKey key = EditKey::None;
            switch (k) {
                case SDLK_BACKSPACE:
                    key = EditKey::Backspace;
                    break;
                case SDLK_DELETE:
                    key = EditKey::Delete;
                    break;
                case SDLK_LEFT:
                    key = EditKey::Left;
                    break;
                case SDLK_RIGHT:
                    key = EditKey::Right;
                    break;
                case SDLK_HOME:
                    key = EditKey::Home;
                    break;
                case SDLK_END:
                    key = EditKey::End;
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    key = EditKey::Enter;
                    break;
                case SDLK_TAB:
                    key = EditKey::Tab;
                    break;
                default:
                    return;
            }
            InputEvent ev;
            ev.kind = InputEventKind::KeyDown;
            ev.key = key;
            out.push_back(std::move(ev));
            return;
        }
        case SDL_TEXTINPUT: {
            InputEvent ev;
            ev.kind = InputEventKind::TextInput;
            ev.text = e.text.text;
            out.push_back(std::move(ev));
            return;
        }
        case SDL_QUIT: {
            InputEvent ev;
            ev.kind = InputEventKind::Quit;
            out.push_back(std::move(ev));
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                cancelAll(out);
            return;
        default:
            return;
    }
}

void SdlInputTranslator::cancelAll(std::vector<InputEvent>& out) {
    auto cancel = [&](int id, Vector2 at) {
        InputEvent ev;
        ev.kind = InputEventKind::PointerCancel;
        ev.pointerId = id;
        ev.position = at;
        out.push_back(std::move(ev));
    };
    if (mouseDown_)
        cancel(0, mouseAt_);
    mouseDown_ = false;
    for (auto& [id, at] : fingerAt_)
        cancel(id, at);
    fingers_.clear();
    fingerAt_.clear();
}

}  // namespace engine
