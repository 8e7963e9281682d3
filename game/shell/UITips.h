#pragma once

// The toast: a black bar with one line of white text that drifts up, stays
// for its time, then fades out in a second and hides its window.

#include <string>

#include "engine/scene/Handle.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UITips : public UIBase {
    ENGINE_COMPONENT(UITips)
public:
    engine::Handle<engine::Image> bg;      // "tipBg"
    engine::Handle<engine::Text> txtTips;  // "tipBg/txtTips"
    engine::TweenHandle MoveY;
    engine::TweenHandle Fadeself;
    engine::TweenHandle FadeTxt;
    float stayTime = 1;

    void SetTips(const std::string& tips, float stayTime);

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void OnCreateUI() override;
    void start() override;
    void onDisable() override;

private:
    void ResetLook();
    void Hide();
};

}  // namespace glintora
