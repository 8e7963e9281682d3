#pragma once

// Position, rotation and scale of a GameObject relative to its parent, and
// the conversions between local and world space. World space is screen
// pixels with the origin at the screen centre and y up; local positions are
// in the parent's units. Every object of our 2D scene carries a
// RectTransform (the subclass), which decides where the local position
// comes from (anchors and anchored position).

#include "engine/math/Affine2.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    // The parent's transform, or null for a scene root.
    Transform* parent() const;

    virtual Vector3 localPosition() const = 0;
    virtual void setLocalPosition(Vector3 position) = 0;

    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale) { localScale_ = scale; }
    // Euler angles in degrees; a 2D scene draws only the rotation about z.
    Vector3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vector3 euler) { localEuler_ = euler; }

    Affine2 localMatrix() const;
    virtual Affine2 localToWorldMatrix() const;
    Affine2 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // World position of the pivot (z is the sum of the local z values).
    Vector3 position() const;
    void setPosition(Vector3 world);
    // World rotation about z and the product of the scales up the tree.
    float worldRotation() const;
    Vector3 lossyScale() const;

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;

protected:
    // The local matrix with the local position given (a subclass that can
    // work it out cheaper for a whole chain passes it in).
    Affine2 localMatrixAt(Vector2 localPosition) const {
        return Affine2::trs(localPosition, localEuler_.z, {localScale_.x, localScale_.y});
    }

private:
    GameObject* owner_;
    Vector3 localScale_ = Vector3::one();
    Vector3 localEuler_;
};

}  // namespace engine
