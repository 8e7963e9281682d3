/*
 * Drives the engine one frame at a time and returns the draw list for it. The constructor and
 * destructor reset global services, so the state of one Runtime does not leak into the next.
 * Within step() the order matters, because each stage reads what earlier ones left behind.
 */
#include "engine/runtime/Runtime.h"

#include "engine/input/Input.h"
#include "engine/input/TextInputService.h"
#include "engine/net/WebRequestService.h"
#include "engine/platform/Device.h"
#include "engine/platform/Memory.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/EngineComponents.h"
#include "engine/time/Routines.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

namespace {
constexpr double kVibrationFlashSeconds = 0.3;
}

Runtime::Runtime() : raycaster_(scene_) {
    events_.setRaycaster(&raycaster_);
    registerEngineComponents();
    scene_.makeCurrent();
    Time::reset();
    Input::reset();
    TextInputService::stop();  // no field of a fresh scene is focused
    Tweens::killAll();
    Routines::clear();
    Device::resetVibration();
    Memory::mapLargeBlocks(Memory::kLargeBlock);  // a long session's memory stays level
}

Runtime::~Runtime() {
    // Runs in the body, while the raycaster and event system members still exist for anything that
    // objects do as they go.
    scene_.clear();
    Tweens::killAll();
    Routines::clear();
    Input::reset();
}

void Runtime::setTargetSize(int width, int height) {
    Screen::setSize(width, height);
    layoutCanvases();
}

// Scalers are applied before the layout pass, which then works with the current scale. Only root
// objects are searched for one.
void Runtime::layoutCanvases() {
    for (std::size_t i = 0; i < scene_.rootCount(); ++i)
        if (auto* s = scene_.root(i).getComponent<CanvasScaler>(); s && s->enabled())
            s->apply();
    LayoutRebuilder::layoutScene(scene_);
}

const DrawList& Runtime::step(float dt, const std::vector<InputEvent>& events) {
    scene_.makeCurrent();
    Time::advance(dt);
    frameEvents_.clear();
    wheel_.apply(events, Time::unscaledTime(), frameEvents_);
    Input::beginFrame(frameEvents_);
    WebRequestService::instance().poll();  // request completions, on the main thread
    // Laid out before the event system runs, so pointer hits are tested against current positions.
    layoutCanvases();
    events_.process(Input::pointerEvents());
    scene_.update();
    Tweens::update(Time::deltaTime());
    Routines::update(Time::deltaTime());
    scene_.lateUpdate();
    scene_.flushDestroyed();
    // Laid out again so that changes made by this frame's updates, tweens and routines are drawn
    // now, not a frame late.
    layoutCanvases();
    UIRenderer::build(scene_, static_cast<float>(Screen::width()),
                      static_cast<float>(Screen::height()), drawList_);
    addVibrationFlash();
    return drawList_;
}

void Runtime::addVibrationFlash() {
    // A vibration during this frame's updates starts a flash at this frame's
    // time (the clock advanced before them).
    if (int count = Device::vibrationCount(); count != vibrationsSeen_) {
        // A lower count, as after a reset, is only recorded and starts no flash.
        if (count > vibrationsSeen_)
            vibrationTime_ = Time::unscaledTime();
        vibrationsSeen_ = count;
    }
    if (vibrationTime_ < 0 || Time::unscaledTime() - vibrationTime_ > kVibrationFlashSeconds)
        return;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // A width of 1080 gives bars 12 pixels thick; 360 would give 4, so the minimum of 6 applies.
    float b = std::max(6.0f, w / 90);
    auto bar = [&](float x0, float y0, float x1, float y1) {
        DrawCommand c;
        c.kind = DrawKind::Sprite;
        c.quad.corners[0] = {x0, y0};
        c.quad.corners[1] = {x1, y0};
        c.quad.corners[2] = {x1, y1};
        c.quad.corners[3] = {x0, y1};
        c.color = Color{1.0f, 0.55f, 0.1f, 0.85f};
        drawList_.add(std::move(c));
    };
    bar(0, 0, w, b);
    bar(0, h - b, w, h);
    // The side bars stop short of the top and bottom ones; overlapping translucent corners would
    // look denser.
    bar(0, b, b, h - b);
    bar(w - b, b, w, h - b);
}

}  // namespace engine
