#pragma once

// A findable object of a picture. A tap plays the find: a circle grows
// around the object (0.3 s), then, the first time, the object's icon shows
// and flies to its strip entry (1 s) with a trail behind it (made on the
// first flight and kept, spraying only while the object flies). The owner (the
// picture engine, the brain-teaser frame) hears about it through
// MoveComplete: false when the first tap starts the find, true when the
// flight has ended; it re-parents the object around the flight and calls
// InitSelf afterwards. A later tap on a found object plays the sound and the
// circle and reports nothing. During the circle and the flight the level
// screen and the HUD take no touches.
//
// Layout: the object itself has the tap area (a Button and an Image),
// "imgIcon" is the icon (clear until found) and "imgIcon/imgCircle" the
// circle with its Animator.

#include "engine/core/Delegate.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/shell/IFindableItem.h"

namespace engine {
class Animator;
class Button;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace glintora {

class ItemNeedFound;

// Level control counts these (IFindableItem) on a special level's screen.
class ItemInFind : public engine::Component, public IFindableItem {
    ENGINE_COMPONENT(ItemInFind)
public:
    engine::Handle<engine::Button> btnSelf;
    engine::Handle<engine::Image> imgSelf;
    engine::Handle<engine::Image> imgIcon;
    engine::Handle<engine::RectTransform> rectIcon;
    engine::Handle<engine::Image> imgCircle;
    engine::Handle<engine::Animator> aniCircle;
    int id = 0;
    engine::Handle<ItemNeedFound> targetItem;
    engine::Delegate<void(bool)> MoveComplete;
    engine::Vector3 initPos;
    engine::Vector3 initScale{1, 1, 1};
    float targetScale = 1;
    engine::Vector3 targetScaleVec{1, 1, 1};
    engine::Handle<engine::GameObject> trsParent;
    bool isFinish = false;
    engine::Handle<engine::GameObject> trsTailing;

    void SetTarget(int newId, ItemNeedFound* target, engine::Delegate<void(bool)> moveCallback,
                   float scale);
    // Back to rest: tappable, icon clear at its first scale, at its first
    // place; the level and the HUD take touches again.
    void InitSelf();

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void awake() override;
    void start() override;

private:
    void OnTap();
    void Fly();
};

}  // namespace glintora
