/*
 * Turns SDL's mouse, touch, wheel, keyboard and window events into the engine's InputEvents, with
 * positions in target pixels. translate() picks the handler by event type and appends to the
 * caller's list. The plain mouse is pointer 0 and real fingers count from 1, while a Ctrl+left
 * drag or a right drag plays two made-up fingers through beginGesture(), moveGesture() and
 * endGesture(). update() has to follow each batch of events, because it sends the gesture moves
 * held back while those fingers land. A plain press and a gesture never overlap: each starts only
 * when the other is absent.
 */
#include "engine/backend/SdlInputTranslator.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SdlInputTranslator::setSizes(int targetWidth, int targetHeight, int windowWidth,
                                  int windowHeight) {
    // Sizes that are not positive are replaced so that no conversion divides by zero: the target
    // becomes 1, and the window takes the target's size, which makes the scale 1.
    targetW_ = static_cast<float>(targetWidth > 0 ? targetWidth : 1);
    targetH_ = static_cast<float>(targetHeight > 0 ? targetHeight : 1);
    windowW_ = static_cast<float>(windowWidth > 0 ? windowWidth : targetW_);
    windowH_ = static_cast<float>(windowHeight > 0 ? windowHeight : targetH_);
}

Vector2 SdlInputTranslator::fromWindow(float x, float y) const {
    // With a window 540 wide and a target of 1080, a mouse x of 100 becomes 200; toWindow() takes
    // 200 back to 100.
    return {x * targetW_ / windowW_, y * targetH_ / windowH_};
}

// Gives a finger the smallest id from 1 that no other finger holds. With 1 and 2 down, lifting 1
// frees it for the next finger while 2 keeps its own. An unknown finger gets -1 when `allocate` is
// false, and nothing is stored.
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

float SdlInputTranslator::baseSpread() const {
    // Taken from the shorter side, so the pair starts equally far apart in portrait and landscape.
    return std::min(targetW_, targetH_) * kGestureSpread;
}

Vector2 SdlInputTranslator::toWindow(Vector2 target) const {
    return {target.x * windowW_ / targetW_, target.y * windowH_ / targetH_};
}

namespace {

void push(std::vector<InputEvent>& out, InputEventKind kind, int id, Vector2 at) {
    InputEvent ev;
    ev.kind = kind;
    ev.pointerId = id;
    ev.position = at;
    out.push_back(std::move(ev));
}

}  // namespace

void SdlInputTranslator::beginGesture(Gesture gesture, Vector2 centre, float spread,
                                      std::vector<InputEvent>& out) {
    gesture_ = gesture;
    // Flipping the lowest bit gives consecutive gestures different pointer ids, so a new pair is
    // not confused with the pair just cancelled.
    gesturePair_ ^= 1;
    gestureCentre_ = centre;
    gestureSpread_ = spread;
    for (int i = 0; i < 2; ++i) {
        // The fingers lie level on either side of the centre: a spread of 200 around x 500 puts
        // them at 400 and 600.
        gestureAt_[i] = centre + Vector2{(i == 0 ? -0.5f : 0.5f) * spread, 0};
        push(out, InputEventKind::PointerDown, kGestureIdBase + 2 * gesturePair_ + i,
             gestureAt_[i]);
    }
    // The fingers stay where they landed for one frame: a pinch measures its
    // starting spread in the frame both fingers are down, so a move in that
    // same frame would be lost.
    holdPolls_ = 2;
}

void SdlInputTranslator::moveGesture(Vector2 centre, float spread, std::vector<InputEvent>& out) {
    // Stored even while the fingers are held, so update() later sends the newest place and skips
    // those in between.
    gestureCentre_ = centre;
    gestureSpread_ = spread;
    if (holdPolls_ > 0)
        return;  // update() sends it once the landing frame is over
    for (int i = 0; i < 2; ++i) {
        const Vector2 at = centre + Vector2{(i == 0 ? -0.5f : 0.5f) * spread, 0};
        // A finger that has not moved sends nothing, so a released hold without any drag adds no
        // events.
        if (at == gestureAt_[i])
            continue;
        gestureAt_[i] = at;
        push(out, InputEventKind::PointerMove, kGestureIdBase + 2 * gesturePair_ + i, at);
    }
}

// Cancels both fingers where they were last reported. A move still held back is dropped, and
// clearing the hold keeps update() from moving fingers that are already up.
void SdlInputTranslator::endGesture(std::vector<InputEvent>& out) {
    if (gesture_ == Gesture::None)
        return;
    // Lifted as cancelled: the touches end the same way for code that reads
    // them, but a zoom or pan over a button never clicks it.
    for (int i = 0; i < 2; ++i)
        push(out, InputEventKind::PointerCancel, kGestureIdBase + 2 * gesturePair_ + i,
             gestureAt_[i]);
    gesture_ = Gesture::None;
    holdPolls_ = 0;
}

void SdlInputTranslator::update(std::vector<InputEvent>& out) {
    // The count starts at 2. The update() ending the batch with the press takes it to 1, and the
    // next one takes it to 0 and sends the latest centre and spread. By then the hold is over, so
    // moveGesture() passes them on.
    if (holdPolls_ > 0 && --holdPolls_ == 0)
        moveGesture(gestureCentre_, gestureSpread_, out);
}

void SdlInputTranslator::mouseButton(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& out) {
    // A touch screen's copy of a finger: the finger events carry it.
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    const Vector2 at = fromWindow(static_cast<float>(e.x), static_cast<float>(e.y));
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (e.button == SDL_BUTTON_LEFT) {
        if (down) {
            if (mouseDown_ || gesture_ != Gesture::None)
                return;  // a repeated press, or the other button's gesture holds the fingers
            // Ctrl counts only at the moment of the press; letting go of it mid-drag leaves the
            // pinch running until the button is released.
            if (ctrl_) {
                dragStart_ = at;
                beginGesture(Gesture::DragPinch, at, baseSpread(), out);
                return;
            }
        } else {
            if (gesture_ == Gesture::DragPinch) {
                endGesture(out);
                return;
            }
            if (!mouseDown_)
                return;  // a release we never saw pressed
        }
        mouseDown_ = down;
        mouseAt_ = at;
        push(out, down ? InputEventKind::PointerDown : InputEventKind::PointerUp, 0, at);
    } else if (e.button == SDL_BUTTON_RIGHT) {
        // Ignored while the left button is down or a pinch runs, and the release below ends only a
        // pan, so neither button can end the other's gesture.
        if (down && !mouseDown_ && gesture_ == Gesture::None) {
            dragStart_ = at;
            beginGesture(Gesture::Pan, at, baseSpread(), out);
        } else if (!down && gesture_ == Gesture::Pan) {
            endGesture(out);
        }
    }
}

void SdlInputTranslator::mouseMotion(const SDL_MouseMotionEvent& e, std::vector<InputEvent>& out) {
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    const Vector2 at = fromWindow(static_cast<float>(e.x), static_cast<float>(e.y));
    switch (gesture_) {
        case Gesture::DragPinch: {
            // A quarter of the target's height up doubles the spread.
            const float octaves = (dragStart_.y - at.y) / (0.25f * targetH_);
            const float base = baseSpread();
            // On a target 1920 high, 480 pixels up from the press doubles the spread and 480 down
            // halves it. The limits of 16 times either way are reached after 1920 pixels.
            const float spread = std::clamp(base * std::exp2(octaves), base / 16, base * 16);
            // The centre stays at the press, so the drag changes only the distance between the
            // fingers.
            moveGesture(dragStart_, spread, out);
            return;
        }
        case Gesture::Pan:
            // The pan is the reverse: the centre follows the mouse and the spread stays as it
            // began.
            moveGesture(at, gestureSpread_, out);
            return;
        case Gesture::None:
            break;
    }
    if (!mouseDown_) {
        if (at != hoverAt_) {
            hoverAt_ = at;
            push(out, InputEventKind::PointerHover, 0, at);
        }
        return;
    }
    if (at == mouseAt_)
        return;
    // Also the place where cancelAll() lifts the pointer if the window loses focus.
    mouseAt_ = at;
    push(out, InputEventKind::PointerMove, 0, at);
}

void SdlInputTranslator::mouseWheel(const SDL_MouseWheelEvent& e, std::vector<InputEvent>& out) {
    // A touch screen's wheel copy of a finger: the finger events carry it.
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    // The precise value keeps fractions of a notch; the whole-number field is used when it is
    // zero.
    float notches = e.preciseY != 0 ? e.preciseY : static_cast<float>(e.y);
    float sideways = e.preciseX != 0 ? e.preciseX : static_cast<float>(e.x);
    // SDL reports a flipped wheel with the signs reversed, so they are turned back and both
    // settings give the same direction.
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
        sideways = -sideways;
    }
    if (notches == 0 && sideways == 0)
        return;
    InputEvent w;
    w.kind = InputEventKind::Wheel;
    w.position = fromWindow(static_cast<float>(e.mouseX), static_cast<float>(e.mouseY));
    w.wheel = {sideways, notches};
    out.push_back(std::move(w));
}

void SdlInputTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    auto pointer = [&](InputEventKind kind, int id, Vector2 at) { push(out, kind, id, at); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(e.button, out);
            return;
        case SDL_MOUSEMOTION:
            mouseMotion(e.motion, out);
            return;
        case SDL_MOUSEWHEEL:
            mouseWheel(e.wheel, out);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse's copy of itself as a finger (SDL_HINT_MOUSE_TOUCH_EVENTS).
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return;
            // SDL gives finger positions as fractions of the window, so only the target size
            // matters: 0.5 across 1080 is 540.
            const Vector2 at{e.tfinger.x * targetW_, e.tfinger.y * targetH_};
            // Only a finger going down may claim an id.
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
                // Frees the id for the next finger. Both maps are cleared together, or a later
                // finger given this id would look as if it were already down.
                fingers_.erase(e.tfinger.fingerId);
                fingerAt_.erase(id);
                pointer(InputEventKind::PointerUp, id, at);
            }
            return;
        }
        case SDL_KEYUP:
            key(e.key, out);
            return;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_LCTRL || k == SDLK_RCTRL) {
                key(e.key, out);
                return;
            }
            // Without Ctrl or an active text field, V falls through to the default below and sends
            // nothing here; typed letters arrive as SDL_TEXTINPUT.
            if (k == SDLK_v && ctrl_ && SDL_IsTextInputActive()) {
                // Paste: the clipboard arrives as typed text (the field
                // filters and limits it like any other).
                if (char* clip = SDL_GetClipboardText()) {
                    if (*clip) {
                        InputEvent ev;
                        ev.kind = InputEventKind::TextInput;
                        ev.text = clip;
                        out.push_back(std::move(ev));
                    }
                    // SDL hands over an allocated string, which is freed even when it is empty.
                    SDL_free(clip);
                }
                return;
            }
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                // Holding the key down counts as one step back. The editing keys below have no
                // such check, so a held Backspace or arrow sends a KeyDown for each repeat.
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
        case SDL_TEXTEDITING: {
            InputEvent ev;
            ev.kind = InputEventKind::TextComposition;
            ev.text = e.edit.text;
            ev.compositionCursor = e.edit.start;
            out.push_back(std::move(ev));
            return;
        }
        case SDL_TEXTEDITING_EXT: {
            // A composition too long for the fixed-size event; the text is
            // ours to free.
            InputEvent ev;
            ev.kind = InputEventKind::TextComposition;
            // The event goes out even without text, so the composition cursor is still reported.
            if (e.editExt.text) {
                ev.text = e.editExt.text;
                SDL_free(e.editExt.text);
            }
            ev.compositionCursor = e.editExt.start;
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
            // Releases that happen while another window has the focus may never arrive here, so
            // whatever is held is let go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                cancelAll(out);
            return;
        default:
            return;
    }
}

void SdlInputTranslator::key(const SDL_KeyboardEvent& e, std::vector<InputEvent>&) {
    // Tracked from the events themselves rather than SDL's keyboard state,
    // so the modifier is what the event stream says (pushed events too).
    if (e.keysym.sym == SDLK_LCTRL || e.keysym.sym == SDLK_RCTRL)
        ctrl_ = e.type == SDL_KEYDOWN;
}

// Ends every pointer that is down with a cancel at its last known place, then forgets it. The
// cancels come before the maps are cleared, since they are built from them.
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
    // The key's release may go to another window, so Ctrl is taken as up until it is pressed
    // again.
    ctrl_ = false;
    endGesture(out);
    for (auto& [id, at] : fingerAt_)
        cancel(id, at);
    // A finger still on the screen no longer has an id, so its later motion and lift are ignored
    // until it touches down again.
    fingers_.clear();
    fingerAt_.clear();
}

}  // namespace engine
