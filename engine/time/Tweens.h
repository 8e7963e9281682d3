#pragma once

// The tween manager and the tween kinds the UI uses. The frame driver
// advances every tween once per frame (after the components' updates) with
// the frame time. Each tween is attached to a target: killing by target
// stops all of them, and destroying the target's object ends them.
//
//   Tweens::move(transform, to, 0.3f).setEase(Ease::OutBack).onComplete(...)
//   auto seq = Tweens::sequence(); seq.append(a).appendInterval(1).append(b);

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/time/Tween.h"

namespace engine {

class CanvasGroup;
class Image;
class Material;
class Object;
class Text;
class Transform;

class Tweens {
public:
    // The ease of every new tween (OutQuad unless changed).
    static Ease defaultEase() { return defaultEase_; }
    static void setDefaultEase(Ease ease) { defaultEase_ = ease; }

    static TweenHandle move(Transform& t, Vector3 to, float duration);
    static TweenHandle moveX(Transform& t, float to, float duration);
    static TweenHandle moveY(Transform& t, float to, float duration);
    static TweenHandle localMove(Transform& t, Vector3 to, float duration);
    static TweenHandle localMoveX(Transform& t, float to, float duration);
    static TweenHandle localMoveY(Transform& t, float to, float duration);
    static TweenHandle scale(Transform& t, Vector3 to, float duration);
    static TweenHandle scale(Transform& t, float to, float duration);
    // Rotation about z to `degrees` the short way round.
    static TweenHandle rotate(Transform& t, float degrees, float duration);
    // Through the waypoints (world positions) on a Catmull-Rom curve that
    // starts at the current position, at an even speed along the path.
    static TweenHandle path(Transform& t, std::vector<Vector3> waypoints, float duration);
    static TweenHandle localPath(Transform& t, std::vector<Vector3> waypoints, float duration);
    static TweenHandle fade(Image& image, float to, float duration);
    static TweenHandle fade(Text& text, float to, float duration);
    static TweenHandle fade(CanvasGroup& group, float to, float duration);
    static TweenHandle color(Image& image, Color to, float duration);
    static TweenHandle fillAmount(Image& image, float to, float duration);
    static TweenHandle materialFloat(const std::shared_ptr<Material>& material,
                                     std::string property, float to, float duration);
    static TweenHandle materialVector(const std::shared_ptr<Material>& material,
                                      std::string property, Vector4 to, float duration);
    // A timer: nothing moves; the completion callbacks run after `seconds`.
    static TweenHandle delay(Object& target, float seconds);
    static TweenHandle sequence();

    // Kills every tween of `target` (a transform, image, text, canvas group,
    // material or any id set with setTarget); with complete, each first
    // jumps to its end. Returns how many were killed.
    static int kill(const void* target, bool complete = false);
    static void killAll();
    static bool isTweening(const void* target);
    static std::size_t activeCount();

    // One frame.
    static void update(float dt);

    // Adds a built tween (custom kinds).
    static TweenHandle add(std::shared_ptr<Tween> tween);

private:
    static inline Ease defaultEase_ = Ease::OutQuad;
    static std::vector<std::shared_ptr<Tween>>& active();
};

}  // namespace engine
