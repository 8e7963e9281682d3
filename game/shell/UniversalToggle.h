#pragma once

// A toggle that shows one of two pictures: `On` exactly while the toggle on
// the same object is on, `Off` exactly while it is off (each only when
// assigned), from the start and on every change.
//
// Prefab fields: "On", "Off" (objects), "toggleSelf" (taken from the object
// when left out).

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Toggle.h"

namespace glintora {

class UniversalToggle : public engine::Component {
    ENGINE_COMPONENT(UniversalToggle)
public:
    engine::Handle<engine::GameObject> On;
    engine::Handle<engine::GameObject> Off;
    engine::Handle<engine::Toggle> toggleSelf;

    void visitFields(engine::FieldVisitor& v) override {
        v.field("On", On);
        v.field("Off", Off);
        v.field("toggleSelf", toggleSelf);
    }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void OnValueChanged(bool isOn);
};

}  // namespace glintora
