#pragma once

// Fits the two canvases to the screen's shape when the scene starts: screens
// at least as wide as 0.59 of their height (tablets, wide phones) match the
// design height, narrower ones the design width, so the 1080 x 1920 layout
// is never cut off.
//
// Prefab fields: "canvas", "popCanvas" (the main and the pop-up canvas's
// scalers).

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/CanvasScaler.h"

namespace glintora {

class SetCameraAndCanvas : public engine::Component {
    ENGINE_COMPONENT(SetCameraAndCanvas)
public:
    static constexpr float kMatchHeightFromRatio = 0.59f;

    engine::Handle<engine::CanvasScaler> canvas;
    engine::Handle<engine::CanvasScaler> popCanvas;

    // 1 (match height) when width / height >= 0.59, else 0 (match width).
    static float MatchFor(int width, int height);

    void visitFields(engine::FieldVisitor& v) override {
        v.field("canvas", canvas);
        v.field("popCanvas", popCanvas);
    }

protected:
    void start() override;
};

}  // namespace glintora
