#pragma once

// Drives the engine headless for tests: a Runtime at a chosen screen size
// stepped with a fixed frame time (the test clock), input injected through
// the same path the back ends use, so taps and drags go through the real
// raycast and event system. tap, tapAt, drag and pressBack go in as SDL
// mouse and key events through the window back end's own translator
// (SdlInputTranslator, window points = target pixels), as a player's mouse
// does; pointerDown/Move/Up queue the engine's pointer events directly, for
// tests that need several fingers with chosen ids. Paths are scene paths
// ("MainCanvas/UIHome/btnPlay") whose steps may be patterns: "*" is any one object, "**" any number
// of levels (none included), so "MainCanvas/**/btnEasy" is the first btnEasy anywhere below the
// main canvas (depth first, in sibling order).
//
// This is a test library of its own (glintora_engine_testing): the game and
// its executables never link it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SurfaceOps.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/FixedTextMeasurer.h"

// Opaque here: a test that makes SDL events includes <SDL.h> itself.
union SDL_Event;

namespace engine {

class GameObject;
class HeadlessBackend;
class SdlInputTranslator;

class SceneHarness {
public:
    explicit SceneHarness(int width = 1080, int height = 1920, float frameTime = 1.0f / 60);
    virtual ~SceneHarness();
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    Runtime& runtime() { return runtime_; }
    Scene& scene() { return runtime_.scene(); }
    float frameTime() const { return frameTime_; }

    // Runs frames with the queued input (delivered in the first one).
    void step(int frames = 1);
    // Runs as many frames as cover `seconds` of the test clock.
    void advance(float seconds);
    // Runs frames until `condition` holds (checked before each frame and
    // after the last), at most `timeoutSeconds` of the test clock. True when
    // it held; the frames run are in `framesRun()` until the next call.
    bool advanceUntil(const std::function<bool()>& condition, float timeoutSeconds);
    int framesRun() const { return framesRun_; }

    // The first object at `path` (patterns allowed, see above), or null.
    virtual GameObject* find(std::string_view path) const;
    // Every object at `path`, depth first in sibling order.
    std::vector<GameObject*> findAll(std::string_view path) const;
    // The centre of an object's rect in target pixels.
    Vector2 targetPointOf(const GameObject& object) const;

    // Pointer input, delivered with the next step.
    void pointerDown(Vector2 target, int pointerId = 0);
    void pointerMove(Vector2 target, int pointerId = 0);
    void pointerUp(Vector2 target, int pointerId = 0);
    void pressBack();
    // Keyboard input, delivered with the next step: committed text, an
    // editing key, an IME composition (cursor in code points; "" ends it).
    void type(std::string utf8);
    void pressKey(EditKey key);
    void compose(std::string utf8, int cursor = -1);
    void queue(InputEvent event) { pending_.push_back(std::move(event)); }
    // An SDL event, translated as the window back end translates it;
    // delivered with the next step.
    void sdlEvent(const SDL_Event& event);

    // Down in one frame, up in the next, at the centre of the object at
    // `path`. False (and no input) when there is no such active object.
    bool tap(std::string_view path);
    void tapAt(Vector2 target);
    // Press at the object's centre, move by `delta` target pixels in
    // `moves` frames, release.
    bool drag(std::string_view path, Vector2 delta, int moves = 5);

    // The object a tap at `path`'s centre would hit first (top-most raycast
    // target), or null.
    GameObject* hitAt(Vector2 target) const;

    const DrawList& drawList() const { return runtime_.drawList(); }

    // Draws the last frame with the real renderer and fonts (a headless
    // back end made on first use; from then on text is measured with the
    // real fonts too) and saves it as a PNG.
    Status renderPng(const std::string& path);
    // The same frame's pixels (ARGB8888).
    Result<SurfacePtr> renderPixels();

private:
    Runtime runtime_;
    float frameTime_;
    int framesRun_ = 0;
    std::vector<InputEvent> pending_;
    std::unique_ptr<FixedTextMeasurer> measurer_;
    TextMeasurer* previousMeasurer_ = nullptr;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<SdlInputTranslator> translator_;
    void mouse(std::uint32_t type, Vector2 target);
    Status ensureBackend();
};

}  // namespace engine
