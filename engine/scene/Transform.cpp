/*
 * Converts between local and world space by walking up the parents, without storing results. Only
 * x and y go through the matrices; z is summed separately. Local positions come from the subclass
 * through virtual calls.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Affine2 Transform::localMatrix() const {
    return localMatrixAt(localPosition().xy());
}

Affine2 Transform::localToWorldMatrix() const {
    Affine2 m = localMatrix();
    // The parent's matrix goes on the left, so a point passes through the innermost transform
    // first and the root last.
    for (const Transform* p = parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    float z = 0;
    for (const Transform* t = this; t; t = t->parent())
        z += t->localPosition().z;
    Transform* p = parent();
    Vector2 xy = p ? p->localToWorldMatrix().apply(localPosition().xy()) : localPosition().xy();
    return {xy.x, xy.y, z};
}

// Stores the local position that gives this world position: for world z 5 under a parent at z 3,
// local z becomes 2.
void Transform::setPosition(Vector3 world) {
    Transform* p = parent();
    float parentZ = p ? p->position().z : 0;
    Vector2 xy = p ? p->worldToLocalMatrix().apply(world.xy()) : world.xy();
    setLocalPosition({xy.x, xy.y, world.z - parentZ});
}

// The sum isn't wrapped: 270 under 180 gives 450.
float Transform::worldRotation() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent())
        r += t->localEuler_.z;
    return r;
}

// Multiplies per axis and ignores rotations between the levels.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent())
        s = Vector3::scale(s, t->localScale_);
    return s;
}

Vector3 Transform::transformPoint(Vector3 local) const {
    Vector2 xy = localToWorldMatrix().apply(local.xy());
    return {xy.x, xy.y, position().z + local.z};
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector2 xy = worldToLocalMatrix().apply(world.xy());
    return {xy.x, xy.y, world.z - position().z};
}

}  // namespace engine
