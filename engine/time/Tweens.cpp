/*
 * Builds tweens for transforms and drives the list of running ones. A transform tween comes from
 * make, gets a begin that captures the start and an apply that writes the transform, and goes to
 * add, which lists it and returns a weak handle. What begin stores for apply sits behind shared
 * pointers, because the two are separate closures. update advances the list once a frame, then
 * drops tweens that have ended, lost their target or moved into a sequence, whose entries keep
 * them alive.
 */
#include "engine/time/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

namespace {

float shortestDelta(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes 20; results stay within -180 to 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

Vector3 catmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    // Runs from p1 at t 0 to p2 at t 1; p0 and p3 only shape the tangents there.
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

// Position along the curve through `pts` at fraction `u` of its length
// (chord lengths approximate the arc length of each segment).
Vector3 pathPoint(const std::vector<Vector3>& pts, const std::vector<float>& cumulative, float u) {
    if (pts.size() == 1)
        return pts[0];
    float total = cumulative.back();
    float target = u * total;
    std::size_t seg = 0;
    // Finds the segment that holds target. With cumulative lengths 0, 1, 3 and u 0.5, target is
    // 1.5, which falls in segment 1 at local 0.25. The bound stops at the last segment, so seg + 1
    // stays a valid index.
    while (seg + 1 < cumulative.size() - 1 && cumulative[seg + 1] < target)
        ++seg;
    float segLen = cumulative[seg + 1] - cumulative[seg];
    // Coinciding points give a segment of length 0; local becomes 1 instead of dividing by it.
    float local = segLen > 0 ? (target - cumulative[seg]) / segLen : 1;
    // The end segments lack an outer neighbour, so one is made by mirroring the inner point: for 0
    // and 3 on an axis, p0 is -3.
    Vector3 p0 = seg == 0 ? pts[0] * 2 - pts[1] : pts[seg - 1];
    Vector3 p3 = seg + 2 < pts.size() ? pts[seg + 2] : pts[seg + 1] * 2 - pts[seg];
    // The clamp holds the path at its ends when the eased fraction leaves 0..1.
    return catmullRom(p0, pts[seg], pts[seg + 1], p3, std::clamp(local, 0.0f, 1.0f));
}

TweenHandle pathTween(Transform& tr, std::vector<Vector3> waypoints, float duration, bool local) {
    auto t = Tweens::make(tr, duration);
    auto pts = std::make_shared<std::vector<Vector3>>();
    auto cum = std::make_shared<std::vector<float>>();
    Transform* trp = &tr;
    // The path is laid out when the tween begins, so after a delay or inside a sequence it starts
    // from the position held then.
    t->begin = [=] {
        *pts = {local ? trp->localPosition() : trp->position()};
        pts->insert(pts->end(), waypoints.begin(), waypoints.end());
        cum->assign(1, 0);
        for (std::size_t i = 1; i < pts->size(); ++i)
            cum->push_back(cum->back() + Vector3::distance((*pts)[i - 1], (*pts)[i]));
    };
    t->apply = [=](float e) {
        // The end is the last waypoint exactly, not a curve point rounded near it.
        Vector3 p = e == 1.0f ? pts->back() : pathPoint(*pts, *cum, e);
        if (local)
            trp->setLocalPosition(p);
        else
            trp->setPosition(p);
    };
    return Tweens::add(std::move(t));
}

// A tween of one axis (0: x, 1: y) of a transform's position, world or
// local; the other axes keep whatever they hold at each step.
TweenHandle axisTween(Transform& t, int axis, float to, float duration, bool local) {
    auto get = [&t, local] { return local ? t.localPosition() : t.position(); };
    return Tweens::value(
        t, duration, to, [get, axis] { return axis == 0 ? get().x : get().y; },
        [&t, get, axis, local](float v) {
            Vector3 p = get();
            (axis == 0 ? p.x : p.y) = v;
            if (local)
                t.setLocalPosition(p);
            else
                t.setPosition(p);
        });
}

}  // namespace

std::shared_ptr<Tween> Tweens::make(const Object& target, float duration) {
    auto t = std::make_shared<Tween>();
    t->targetId = &target;
    t->targetLife = target.lifeToken();
    t->hasTargetLife = true;
    t->duration = std::max(0.0f, duration);
    // Copied now, so a later setDefaultEase does not reach this tween.
    t->ease = defaultEase_;
    return t;
}

std::shared_ptr<Tween> Tweens::make(const std::shared_ptr<const void>& target, float duration) {
    auto t = std::make_shared<Tween>();
    t->targetId = target.get();
    t->targetLife = target;
    t->hasTargetLife = true;
    t->duration = std::max(0.0f, duration);
    t->ease = defaultEase_;
    return t;
}

std::vector<std::shared_ptr<Tween>>& Tweens::active() {
    static std::vector<std::shared_ptr<Tween>> list;
    return list;
}

TweenHandle Tweens::add(std::shared_ptr<Tween> tween) {
    TweenHandle h(tween);
    active().push_back(std::move(tween));
    return h;
}

TweenHandle Tweens::move(Transform& t, Vector3 to, float duration) {
    return Tweens::value(
        t, duration, to, [&t] { return t.position(); }, [&t](Vector3 v) { t.setPosition(v); });
}
TweenHandle Tweens::moveX(Transform& t, float to, float duration) {
    return axisTween(t, 0, to, duration, false);
}
TweenHandle Tweens::moveY(Transform& t, float to, float duration) {
    return axisTween(t, 1, to, duration, false);
}
TweenHandle Tweens::localMove(Transform& t, Vector3 to, float duration) {
    return Tweens::value(
        t, duration, to, [&t] { return t.localPosition(); },
        [&t](Vector3 v) { t.setLocalPosition(v); });
}
TweenHandle Tweens::localMoveX(Transform& t, float to, float duration) {
    return axisTween(t, 0, to, duration, true);
}
TweenHandle Tweens::localMoveY(Transform& t, float to, float duration) {
    return axisTween(t, 1, to, duration, true);
}
TweenHandle Tweens::scale(Transform& t, Vector3 to, float duration) {
    return Tweens::value(
        t, duration, to, [&t] { return t.localScale(); }, [&t](Vector3 v) { t.setLocalScale(v); });
}
TweenHandle Tweens::scale(Transform& t, float to, float duration) {
    return scale(t, Vector3{to, to, to}, duration);
}
TweenHandle Tweens::rotate(Transform& tr, float degrees, float duration) {
    auto t = Tweens::make(tr, duration);
    auto from = std::make_shared<float>();
    auto delta = std::make_shared<float>();
    Transform* p = &tr;
    t->begin = [=] {
        *from = p->localEulerAngles().z;
        *delta = shortestDelta(*from, degrees);
    };
    // The angles are read again at each step, so x and y keep their current values. z may leave
    // 0..360: turning from 350 to 10 ends at 370.
    t->apply = [=](float e) {
        Vector3 r = p->localEulerAngles();
        r.z = *from + *delta * e;
        p->setLocalEulerAngles(r);
    };
    return add(std::move(t));
}
TweenHandle Tweens::path(Transform& t, std::vector<Vector3> waypoints, float duration) {
    return pathTween(t, std::move(waypoints), duration, false);
}
TweenHandle Tweens::localPath(Transform& t, std::vector<Vector3> waypoints, float duration) {
    return pathTween(t, std::move(waypoints), duration, true);
}
TweenHandle Tweens::delay(Object& target, float seconds) {
    // With no duration, the tween finishes on the first frame that reaches the delay.
    auto t = Tweens::make(target, 0);
    t->delay = std::max(0.0f, seconds);
    return add(std::move(t));
}

TweenHandle Tweens::sequence() {
    // A sequence starts without a target: kill by target reaches it only once setTarget gives it
    // an id, and no object's end stops it.
    auto s = Tween::makeSequence();
    return add(std::move(s));
}

int Tweens::kill(const void* target, bool complete) {
    // Sequences without a target carry a null id, so a null target would match them all.
    if (!target)
        return 0;
    int n = 0;
    // Completion callbacks may start or kill tweens: work on a copy.
    auto list = active();
    for (auto& t : list) {
        // Checked per tween, as an earlier completion callback may have ended this one.
        if (t->targetId == target && t->isActive()) {
            t->kill(complete);
            ++n;
        }
    }
    return n;
}

void Tweens::killAll() {
    // No completion callbacks run here, so the live list can be walked directly.
    for (auto& t : active())
        t->kill(false);
    active().clear();
}

bool Tweens::isTweening(const void* target) {
    // Children of a sequence are not counted, even while they move.
    for (auto& t : active())
        if (t->targetId == target && t->isActive() && !t->targetGone() && !t->ownedBySequence())
            return true;
    return false;
}

std::size_t Tweens::activeCount() {
    std::size_t n = 0;
    for (auto& t : active())
        if (t->isActive() && !t->targetGone() && !t->ownedBySequence())
            ++n;
    return n;
}

void Tweens::update(float dt) {
    auto& list = active();
    // Tweens created by callbacks during this pass start next frame.
    std::size_t count = list.size();
    // The current size is tested too because a callback may empty the list through killAll.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        auto t = list[i];  // keep alive through its callbacks
        // Its sequence advances it; doing so here too would move it twice.
        if (t->ownedBySequence())
            continue;
        t->advance(dt);
    }
    std::erase_if(list, [](const std::shared_ptr<Tween>& t) {
        return !t->isActive() || t->targetGone() || t->ownedBySequence();
    });
}

}  // namespace engine
