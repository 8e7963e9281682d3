/*
 * Runs one toast on a window that is shown again and again. SetTips stops the earlier tweens,
 * restores the look, then starts a two-second move and two one-second fades that wait for the stay
 * time. The end of the text's fade deactivates the object, and onDisable stops the tweens and
 * restores the look for the next showing.
 */
#include "game/shell/UITips.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/shell/UIManager.h"

namespace glintora {

using engine::Color;
using engine::Tweens;
using engine::UITweens;

void UITips::visitFields(engine::FieldVisitor& v) {
    UIBase::visitFields(v);
    v.field("bg", bg);
    v.field("txtTips", txtTips);
    v.field("stayTime", stayTime);
}

void UITips::OnCreateUI() {
    UIBase::OnCreateUI();
    static_cast<void>(Children().Required("tipBg", bg).Required("tipBg/txtTips", txtTips));
}

void UITips::start() {
    if (UIManager* m = UIManager::Instance())
        m->uiTips = this;
    if (bg)
        bg->transform().setLocalPosition({0, 0, 0});
}

void UITips::ResetLook() {
    if (bg) {
        bg->transform().setLocalPosition({0, 0, 0});
        bg->color = Color{0, 0, 0, 1};
    }
    if (txtTips)
        txtTips->color = Color{1, 1, 1, 1};
}

void UITips::SetTips(const std::string& tips, float stay) {
    MoveY.kill();
    Fadeself.kill();
    FadeTxt.kill();
    stayTime = stay;
    if (txtTips)
        txtTips->text = tips;
    ResetLook();
    if (!bg || !txtTips)
        return;
    // The move and the fades overlap: with a stay of 1 the fades run from second 1 to second 2 and
    // end together with the move.
    MoveY = Tweens::localMoveY(bg->transform(), 50, 2);
    Fadeself = UITweens::fade(*bg, 0, 1).setDelay(stayTime);
    engine::Delegate<void()> hide(this, &UITips::Hide);
    FadeTxt = UITweens::fade(*txtTips, 0, 1).setDelay(stayTime).onComplete([hide] { hide(); });
}

void UITips::Hide() {
    gameObject().setActive(false);
}

void UITips::onDisable() {
    // A toast hidden early (CloseUI, CloseAllUI) must not keep drifting and
    // fading, nor hide itself again once it is shown next.
    MoveY.kill();
    Fadeself.kill();
    FadeTxt.kill();
    UIBase::onDisable();
    ResetLook();
}

}  // namespace glintora
