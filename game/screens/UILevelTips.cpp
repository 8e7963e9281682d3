/*
 * Points the player at one object by shrinking a hole in a dark mask onto it. OnCreateUI prepares
 * the mask and its Guide, OnOpenUI opens the hole wide, and SetTarget pauses the game briefly,
 * then centres and shrinks the hole. SetTarget does nothing if the mask or its Guide was not
 * found.
 */
#include "game/screens/UILevelTips.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resources/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Ease.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"

namespace glintora {

void UILevelTips::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children().Required("imgMask", imgMask).Ok())
        return;
    guide = imgMask->gameObject().getComponent<Guide>();
    if (!guide) {
        engine::Log::error("UILevelTips: imgMask has no Guide");
        return;
    }
    // The Guide gets its own copy, so changing the hole's radius and centre leaves the image's
    // original material as it was.
    if (imgMask->material)
        guide->UseMaterial(std::make_shared<engine::Material>(*imgMask->material));
    else
        engine::Log::error("UILevelTips: imgMask has no material");
}

void UILevelTips::OnOpenUI() {
    engine::Input::setMultiTouchEnabled(false);
    if (guide && guide->material)
        guide->material->setFloat(Guide::kRadius, kFullScreen);
}

void UILevelTips::OnCloseUI() {
    engine::Input::setMultiTouchEnabled(true);
}

void UILevelTips::onDestroy() {
    shrink_.kill();
    engine::Tweens::kill(&transform());
    UIBase::onDestroy();
}

void UILevelTips::SetTarget(engine::Image* target) {
    UIManager* manager = UIManager::Instance();
    if (!target || !guide || !imgMask || !manager)
        return;
    // A moment's pause: the tap that asked for the hint must not reach the
    // picture or the HUD through the opening hole.
    manager->PauseUIMain();
    manager->PauseCurLevel();
    // A second call may come while the first is still settling or shrinking. Both are stopped, so
    // an old target cannot pull the hole away.
    shrink_.kill();
    engine::Tweens::kill(&transform());
    // Shown first: the mask's first showing sets the hole to its start.
    imgMask->gameObject().setActive(true);
    if (guide->material)
        guide->material->setFloat(Guide::kRadius, kFullScreen);
    guide->target = target;
    guide->UpdateTarget();
    engine::Handle<UILevelTips> self(this);
    engine::Handle<engine::Image> aim(target);
    TweenExt::DoDelay(transform(), kSettle).onComplete([self, aim] {
        UIManager* m = UIManager::Instance();
        // The resume calls come before the checks below, so the game runs on even if the window or
        // the target has gone.
        if (m) {
            m->ResumeUIMain();
            m->ResumeCurLevel();
        }
        if (!self || !aim || !self->guide || !self->guide->material)
            return;
        auto& material = self->guide->material;
        material->setVector(Guide::kCenter,
                            Guide::CentreIn(aim->transform(), self->imgMask->transform()));
        // The hole ends at 80 times the target's x scale: a scale of 0.5 gives a radius of 40,
        // reached from 1500 at a steady rate.
        self->shrink_ =
            engine::UITweens::materialFloat(
                material, Guide::kRadius, kHoleUnits * aim->transform().localScale().x, kShrinkTime)
                .setEase(engine::Ease::Linear);
    });
}

}  // namespace glintora
