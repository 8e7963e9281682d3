/*
 * Runs a tapped object through a chain of tweens: OnTap grows the circle, its completion calls
 * Fly, and Fly either starts the flight or, once isFinish is set, puts the object straight back to
 * rest. OnTap switches off the button and pauses the level and the main UI, and InitSelf undoes
 * both, so after a first find the MoveComplete listener has to lead to InitSelf. awake gathers the
 * parts, then start records the resting pose that InitSelf restores. The tween callbacks hold
 * handles, because the object may be gone when they run.
 */
#include "game/finditems/ItemInFind.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/AudioManager.h"
#include "game/core/DataPath.h"
#include "game/finditems/ItemNeedFound.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

constexpr float kCircleTime = 0.3f;
constexpr float kFlightTime = 1.0f;

}  // namespace

// targetScaleVec is not visited: it stays {1, 1, 1} until SetTarget derives it.
void ItemInFind::visitFields(engine::FieldVisitor& v) {
    v.field("id", id);
    v.field("targetScale", targetScale);
}

void ItemInFind::awake() {
    btnSelf = gameObject().getComponent<engine::Button>();
    imgSelf = gameObject().getComponent<engine::Image>();
    engine::GameObject* icon = gameObject().find("imgIcon");
    engine::GameObject* circle = gameObject().find("imgIcon/imgCircle");
    if (icon) {
        imgIcon = icon->getComponent<engine::Image>();
        rectIcon = &icon->transform();
    }
    if (circle) {
        imgCircle = circle->getComponent<engine::Image>();
        aniCircle = circle->getComponent<engine::Animator>();
    }
    // Names just the first missing part, in this order. The component carries on without it, so
    // later methods test the handles they use.
    const char* missing = !btnSelf     ? "a Button on the object"
                          : !imgSelf   ? "an Image on the object"
                          : !imgIcon   ? "an Image at 'imgIcon'"
                          : !imgCircle ? "an Image at 'imgIcon/imgCircle'"
                                       : nullptr;
    if (missing)
        engine::Log::error("ItemInFind " + gameObject().path() + ": needs " + missing);
}

void ItemInFind::start() {
    // A local position, valid only under the parent recorded below; the object must be back under
    // that parent before InitSelf applies it.
    initPos = transform().localPosition();
    if (rectIcon)
        initScale = rectIcon->localScale();
    trsParent = gameObject().parent();
    if (btnSelf)
        btnSelf->onClick.add(this, &ItemInFind::OnTap);
    if (imgCircle)
        imgCircle->gameObject().setActive(false);
    // Clear rather than inactive: the circle is a child of the icon and has to show before the
    // icon does.
    if (imgIcon)
        imgIcon->color = engine::Color::clear();
}

// The one scale serves both the circle and the icon: 1.5 grows the circle to 1.5 and ends the icon
// at {1.5, 1.5, 1}.
void ItemInFind::SetTarget(int newId, ItemNeedFound* target,
                           engine::Delegate<void(bool)> moveCallback, float scale) {
    id = newId;
    targetItem = target;
    MoveComplete = std::move(moveCallback);
    targetScale = scale;
    targetScaleVec = {scale, scale, 1};
}

void ItemInFind::OnTap() {
    // Without the circle no tween would lead to Fly, and the button switched off below would stay
    // off.
    if (!btnSelf || !imgCircle)
        return;
    engine::Handle<ItemInFind> self(this);
    if (UIManager* ui = UIManager::Instance())
        ui->CloseUI(UIName::UILevelTips, false);
    engine::Input::setMultiTouchEnabled(true);
    // Stays off until InitSelf, so a second tap cannot start an overlapping chain.
    btnSelf->setInteractable(false);
    if (!isFinish && MoveComplete)
        MoveComplete(false);
    // The listener may have destroyed this object, so no member may be used before this test.
    if (!self)
        return;
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->PlayAudio(SoundsEffect::FindRight);
    if (UIManager* ui = UIManager::Instance()) {
        ui->PauseCurLevel();
        ui->PauseUIMain();
    }
    engine::Transform& circle = imgCircle->transform();
    // An earlier run leaves the circle at targetScale; it has to start from zero again.
    circle.setLocalScale({0, 0, 0});
    imgCircle->gameObject().setActive(true);
    engine::Tweens::scale(circle, targetScale, kCircleTime).onComplete([self] {
        if (self)
            self->Fly();
    });
}

void ItemInFind::Fly() {
    engine::Handle<ItemInFind> self(this);
    // Already found: no flight and no report. The first parent comes back before InitSelf sets the
    // local position.
    if (isFinish) {
        gameObject().setParent(trsParent.get(), true);
        InitSelf();
    } else {
        if (trsTailing) {
            if (auto* trail = trsTailing->getComponent<engine::ParticleSystem>())
                trail->play();
        } else {
            // Loaded for the first flight only, as a child of this object so that it travels
            // along. A failed load is logged and the flight goes on without a trail.
            auto trail = engine::Resources::loadPrefab(DataPath::TailingPath);
            if (trail) {
                engine::GameObject& made =
                    engine::GameObject::instantiate(*trail.value(), &gameObject(), false);
                made.transform().setLocalPosition({0, 0, 0});
                trsTailing = &made;
            } else {
                engine::Log::error("ItemInFind: " + trail.error().message);
            }
        }
        if (imgIcon)
            imgIcon->color = engine::Color::white();
        engine::RectTransform& t = transform();
        if (rectIcon) {
            engine::Tweens::scale(*rectIcon, targetScaleVec, kFlightTime);
            engine::Tweens::rotate(*rectIcon, 0, kFlightTime);
        }
        engine::Tweens::rotate(t, 0, kFlightTime);
        engine::Tweens::scale(t, engine::Vector3{1, 1, 1}, kFlightTime);
        // With no target the object moves to where it already is, so the tween still completes and
        // MoveComplete(true) still arrives.
        const engine::Vector3 to = targetItem ? targetItem->iconPos() : t.position();
        engine::Tweens::move(t, to, kFlightTime).onComplete([self] {
            if (!self)
                return;
            // Set before the listener is called, so the listener already sees the object as found.
            self->isFinish = true;
            if (self->MoveComplete)
                self->MoveComplete(true);
        });
    }
    if (self && imgCircle)
        imgCircle->gameObject().setActive(false);
}

// Leaves isFinish as it is, which is what sends the next tap down the short path in Fly.
void ItemInFind::InitSelf() {
    if (btnSelf)
        btnSelf->setInteractable(true);
    if (imgIcon) {
        imgIcon->color = engine::Color::clear();
        if (rectIcon)
            rectIcon->setLocalScale(initScale);
    }
    transform().setLocalPosition(initPos);
    // The trail stays with the object but only sprays while it flies: a
    // found object at rest must not glitter among the objects still hidden.
    if (trsTailing) {
        if (auto* trail = trsTailing->getComponent<engine::ParticleSystem>())
            trail->stop();
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->ResumeCurLevel();
        ui->ResumeUIMain();
    }
}

}  // namespace glintora
