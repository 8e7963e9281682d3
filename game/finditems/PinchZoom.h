#pragma once

// Two fingers scale this object about its pivot between MinScale and
// MaxScale (the pinch without panning), for pictures that do not pan.

#include "engine/scene/Component.h"
#include "game/finditems/PinchProcedure.h"

namespace glintora {

class PinchZoom : public engine::Component {
    ENGINE_COMPONENT(PinchZoom)
public:
    float MaxScale = 6;
    float MinScale = 1;

    const PinchProcedure& pinch() const { return pinch_; }

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void start() override;
    void update() override;

private:
    PinchProcedure pinch_;
};

}  // namespace glintora
