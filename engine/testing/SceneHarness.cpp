/*
 * Runs the engine frame by frame for tests, feeding it input and reading back objects or pixels.
 * Input calls only fill a pending queue, which the next step hands to the runtime; the tap and
 * drag helpers step by themselves, the single-event calls do not. Lookups and point conversions
 * use the scene as the last frame left it. Rendering creates a back end on first use and draws the
 * existing draw list without running another frame.
 */
#include "engine/testing/SceneHarness.h"

#include <SDL.h>

#include <cmath>

#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlInputTranslator.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/ObjectPath.h"

namespace engine {

SceneHarness::SceneHarness(int width, int height, float frameTime)
    : frameTime_(frameTime), translator_(std::make_unique<SdlInputTranslator>()) {
    runtime_.setTargetSize(width, height);
    translator_->setSizes(width, height, width, height);
    previousMeasurer_ = TextMeasurer::current();
    // The fixed measurer is only a fallback: one that is already current stays in use, and
    // measurer_ then remains null.
    if (!previousMeasurer_) {
        measurer_ = std::make_unique<FixedTextMeasurer>();
        TextMeasurer::setCurrent(measurer_.get());
    }
}

SceneHarness::~SceneHarness() {
    // The back end goes first, while the runtime and the fallback measurer still exist. The
    // current measurer is replaced only if it is still the one made here, so one installed by
    // other code is left alone.
    backend_.reset();
    if (measurer_ && TextMeasurer::current() == measurer_.get())
        TextMeasurer::setCurrent(previousMeasurer_);
}

void SceneHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Taking the events out before stepping gives them to the first frame only; later frames
        // get an empty list, and anything queued during a step waits for the next one.
        auto events = std::move(pending_);
        pending_.clear();
        runtime_.step(frameTime_, events);
    }
}

void SceneHarness::advance(float seconds) {
    // A small tolerance keeps 0.3 s at 60 fps at 18 frames, not 19.
    int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-3f));
    // At least one frame runs, so advance(0) still delivers queued input.
    step(frames < 1 ? 1 : frames);
}

bool SceneHarness::advanceUntil(const std::function<bool()>& condition, float timeoutSeconds) {
    framesRun_ = 0;
    // A timeout of 0.5 s at 60 fps allows 30 frames. With a timeout of 0 the condition is checked
    // once and no frame runs.
    const int limit = static_cast<int>(std::ceil(timeoutSeconds / frameTime_ - 1e-3f));
    while (!condition()) {
        if (framesRun_ >= limit)
            return false;
        step();
        ++framesRun_;
    }
    return true;
}

GameObject* SceneHarness::find(std::string_view path) const {
    // Literal paths use the scene's own lookup; only patterns need the walk.
    if (!ObjectPath::isPattern(path))
        return const_cast<SceneHarness*>(this)->scene().find(path);
    auto all = ObjectPath::matchInScene(const_cast<SceneHarness*>(this)->scene(), path, true);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> SceneHarness::findAll(std::string_view path) const {
    return ObjectPath::matchInScene(const_cast<SceneHarness*>(this)->scene(), path, false);
}

Vector2 SceneHarness::targetPointOf(const GameObject& object) const {
    const RectTransform& t = object.transform();
    Vector2 world = t.localToWorldMatrix().apply(t.rect().center());
    // World space here has its origin at the screen centre with y up, target pixels start at the
    // top left with y down. On 1080 by 1920, world (100, 200) becomes (640, 760).
    return {world.x + static_cast<float>(Screen::width()) / 2,
            static_cast<float>(Screen::height()) / 2 - world.y};
}

void SceneHarness::pointerDown(Vector2 target, int pointerId) {
    queue({InputEventKind::PointerDown, pointerId, target, {}, EditKey::None});
}
void SceneHarness::type(std::string utf8) {
    InputEvent e;
    e.kind = InputEventKind::TextInput;
    e.text = std::move(utf8);
    queue(std::move(e));
}

void SceneHarness::pressKey(EditKey key) {
    InputEvent e;
    e.kind = InputEventKind::KeyDown;
    e.key = key;
    queue(std::move(e));
}

void SceneHarness::compose(std::string utf8, int cursor) {
    InputEvent e;
    e.kind = InputEventKind::TextComposition;
    std::size_t codePoints = 0;
    // Counts the bytes that are not UTF-8 continuation bytes, so a two-byte letter counts once.
    // This must precede the move of the text below. A negative cursor means the end of the
    // composition.
    for (unsigned char c : utf8)
        codePoints += (c & 0xC0) != 0x80;
    e.compositionCursor = cursor < 0 ? static_cast<int>(codePoints) : cursor;
    e.text = std::move(utf8);
    queue(std::move(e));
}

void SceneHarness::pointerMove(Vector2 target, int pointerId) {
    queue({InputEventKind::PointerMove, pointerId, target, {}, EditKey::None});
}
void SceneHarness::pointerUp(Vector2 target, int pointerId) {
    queue({InputEventKind::PointerUp, pointerId, target, {}, EditKey::None});
}
void SceneHarness::sdlEvent(const SDL_Event& event) {
    translator_->translate(event, pending_);
}

// SDL mouse positions are whole numbers, so the point is rounded. Motion and button data share
// storage in the SDL union, hence only the part belonging to the type is filled.
void SceneHarness::mouse(std::uint32_t type, Vector2 target) {
    SDL_Event e{};
    e.type = type;
    const auto x = static_cast<Sint32>(std::lround(target.x));
    const auto y = static_cast<Sint32>(std::lround(target.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = 0;
        // Marks the left button as held, so the motion reads as a drag rather than a hover.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    sdlEvent(e);
}

// Queues press and release together, so both arrive in the same frame; the caller still has to
// step.
void SceneHarness::pressBack() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    sdlEvent(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    sdlEvent(e);
}

void SceneHarness::tapAt(Vector2 target) {
    mouse(SDL_MOUSEBUTTONDOWN, target);
    step();
    mouse(SDL_MOUSEBUTTONUP, target);
    step();
}

bool SceneHarness::tap(std::string_view path) {
    GameObject* o = find(path);
    if (!o || !o->activeInHierarchy())
        return false;
    // The point is taken once, before any frame runs, and the object is not touched afterwards, so
    // the tap may destroy it.
    tapAt(targetPointOf(*o));
    return true;
}

bool SceneHarness::drag(std::string_view path, Vector2 delta, int moves) {
    GameObject* o = find(path);
    if (!o || !o->activeInHierarchy())
        return false;
    Vector2 start = targetPointOf(*o);
    mouse(SDL_MOUSEBUTTONDOWN, start);
    step();
    // A delta of 100 in 5 moves goes to 20, 40, 60, 80 and 100, making 7 frames with press and
    // release. With no moves the loop and its division are skipped.
    for (int i = 1; i <= moves; ++i) {
        mouse(SDL_MOUSEMOTION, start + delta * (static_cast<float>(i) / static_cast<float>(moves)));
        step();
    }
    mouse(SDL_MOUSEBUTTONUP, start + delta);
    step();
    return true;
}

GameObject* SceneHarness::hitAt(Vector2 target) const {
    auto hit = const_cast<SceneHarness*>(this)->runtime_.eventSystem().raycast(
        Input::targetToScreen(target));
    return hit.gameObject.get();
}

// The size and content root are read when the back end is made, and later calls reuse it. After a
// failure backend_ stays null, so the next call tries again.
Status SceneHarness::ensureBackend() {
    if (backend_)
        return Status::success();
    BackendOptions o;
    o.width = Screen::width();
    o.height = Screen::height();
    o.contentRoot = Resources::root().string();
    auto made = HeadlessBackend::create(o);
    if (!made)
        return made.error();
    backend_ = std::move(made).value();
    return Status::success();
}

Result<SurfacePtr> SceneHarness::renderPixels() {
    if (auto s = ensureBackend(); !s)
        return s.error();
    backend_->renderFrame(runtime_.drawList());
    return backend_->readPixels();
}

Status SceneHarness::renderPng(const std::string& path) {
    if (auto s = ensureBackend(); !s)
        return s;
    backend_->renderFrame(runtime_.drawList());
    return backend_->screenshot(path);
}

}  // namespace engine
