#pragma once

// The tween manager and the transform tweens. The frame driver
// advances every tween once per frame (after the components' updates) with
// the frame time. Each tween is attached to a target: killing by target
// stops all of them, and destroying the target's object ends them.
//
//   Tweens::move(transform, to, 0.3f).setEase(Ease::OutBack).onComplete(...)
//   auto seq = Tweens::sequence(); seq.append(a).appendInterval(1).append(b);
//
// Tweens of widgets and materials are in engine/ui (UITweens), built with
// make() and value() below.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/time/Tween.h"

namespace engine {

class Object;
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
    // A tween of `target` with the default ease, for add() once its begin
    // and apply are set: killing by target reaches it, and it ends when the
    // target's object is destroyed.
    static std::shared_ptr<Tween> make(const Object& target, float duration);
    // The same for a target that shared ownership keeps alive (a material):
    // it ends once the last owner lets go.
    static std::shared_ptr<Tween> make(const std::shared_ptr<const void>& target, float duration);
    // A tween of `target` from the value `get` reads when it starts to `to`,
    // written with `set`. T is float or a type with lerpUnclamped.
    template <class T, class Get, class Set>
    static TweenHandle value(const Object& target, float duration, T to, Get get, Set set) {
        auto t = make(target, duration);
        auto from = std::make_shared<T>();
        t->begin = [from, get] { *from = get(); };
        t->apply = [from, to, set](float e) {
            if constexpr (std::is_same_v<T, float>)
                set(*from + (to - *from) * e);
            else
                set(T::lerpUnclamped(*from, to, e));
        };
        return add(std::move(t));
    }

private:
    static inline Ease defaultEase_ = Ease::OutQuad;
    static std::vector<std::shared_ptr<Tween>>& active();
};

}  // namespace engine
