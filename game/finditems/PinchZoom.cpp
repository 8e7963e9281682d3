#include "game/finditems/PinchZoom.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace glintora {

void PinchZoom::visitFields(engine::FieldVisitor& v) {
    v.field("MaxScale", MaxScale);
    v.field("MinScale", MinScale);
}

void PinchZoom::start() {
    pinch_._t = &transform();
    // Canvases here draw in screen space without a camera of their own; the
    // enclosing canvas names where the picture is drawn.
    const engine::Canvas* canvas = gameObject().getComponentInParent<engine::Canvas>();
    engine::Log::info("PinchZoom " + gameObject().name() + ": canvas " +
                      (canvas ? canvas->gameObject().name() : std::string("(none)")));
}

void PinchZoom::update() {
    pinch_.MaxScale = MaxScale;
    pinch_.MinScale = MinScale;
    pinch_.CheckScaleOnly();
}

}  // namespace glintora
