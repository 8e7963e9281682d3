#pragma once

// A window's one callback button: a click runs the callback that the
// window was opened with (UIManager::OpenUI with a callback). Each time the
// window is enabled it applies the tablet fit to itself.

#include "engine/core/Delegate.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "game/shell/IAdaptiveEvent.h"

namespace glintora {

class UICallBack : public IAdaptiveEvent {
    ENGINE_COMPONENT(UICallBack)
public:
    engine::Handle<engine::Button> btnCallback;
    engine::Delegate<void()> callback;

    void visitFields(engine::FieldVisitor& v) override { v.field("btnCallback", btnCallback); }

protected:
    void start() override;
    void onEnable() override { Adaptive(gameObject()); }

private:
    void OnClick() { callback(); }
};

}  // namespace glintora
