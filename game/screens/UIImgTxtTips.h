#pragma once

// A floating count ("X 3") that rises 50 units from where it is put over
// its stay time, then destroys its window.
//
// References (set on the resource; otherwise found by these paths): bg
// "bg", txtTips "bg/txtTips".

#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIImgTxtTips : public UIBase {
    ENGINE_COMPONENT(UIImgTxtTips)
public:
    static constexpr float kRise = 50;

    engine::Handle<engine::RectTransform> bg;
    engine::Handle<engine::Text> txtTips;
    float stayTime = 1;
    float posY = 0;

    // `pos` is a world position.
    void SetTips(float number, engine::Vector3 pos, float stayTime);

    void OnCreateUI() override;
    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onDestroy() override;
};

}  // namespace glintora
