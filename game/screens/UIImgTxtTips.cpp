#include "game/screens/UIImgTxtTips.h"

#include "engine/core/NumberText.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"

namespace glintora {

void UIImgTxtTips::visitFields(engine::FieldVisitor& v) {
    UIBase::visitFields(v);
    v.field("bg", bg);
    v.field("txtTips", txtTips);
    v.field("stayTime", stayTime);
}

void UIImgTxtTips::OnCreateUI() {
    UIBase::OnCreateUI();
    (void)Children().Required("bg", bg).Required("bg/txtTips", txtTips).Ok();
}

void UIImgTxtTips::onDestroy() {
    if (bg)
        engine::Tweens::kill(bg.get());
    engine::Tweens::kill(&transform());
    UIBase::onDestroy();
}

void UIImgTxtTips::SetTips(float number, engine::Vector3 pos, float time) {
    if (!bg || !txtTips)
        return;
    stayTime = time;
    txtTips->text = "X " + engine::toDotNetString(static_cast<double>(number));
    bg->setPosition(pos);
    // The rise is in the label's own (local) units from where it was put:
    // the world y of `pos` is in other units, and rising to it would make
    // the label jump.
    posY = bg->localPosition().y;
    engine::Tweens::localMoveY(*bg, posY + kRise, stayTime);
    engine::Handle<UIImgTxtTips> self(this);
    TweenExt::DoDelay(transform(), stayTime).onComplete([self] {
        if (!self)
            return;
        if (UIManager* manager = UIManager::Instance())
            manager->DestroyUI(self.get());
        else
            engine::GameObject::destroy(&self->gameObject());
    });
}

}  // namespace glintora
