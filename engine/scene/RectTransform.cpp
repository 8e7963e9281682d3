#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Rect RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->transform().rect() : Rect{};
}

Vector2 RectTransform::anchorReference() const {
    Rect pr = parentRect();
    Vector2 aMin = pr.min() + Vector2::scale(pr.size(), anchorMin_);
    Vector2 aMax = pr.min() + Vector2::scale(pr.size(), anchorMax_);
    return aMin + Vector2::scale(aMax - aMin, pivot_);
}

Rect RectTransform::rect() const {
    Rect pr = parentRect();
    Vector2 box = Vector2::scale(pr.size(), anchorMax_ - anchorMin_);
    Vector2 size = box + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::setSize(Vector2 size) {
    Rect pr = parentRect();
    Vector2 box = Vector2::scale(pr.size(), anchorMax_ - anchorMin_);
    sizeDelta_ = size - box;
}

void RectTransform::stretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
}

Vector3 RectTransform::localPosition() const {
    Vector2 p = anchorReference() + anchoredPosition_;
    return {p.x, p.y, z_};
}

void RectTransform::setLocalPosition(Vector3 position) {
    anchoredPosition_ = position.xy() - anchorReference();
    z_ = position.z;
}

void RectTransform::getLocalCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    corners[0] = {r.x, r.y, 0};
    corners[1] = {r.x, r.y + r.height, 0};
    corners[2] = {r.x + r.width, r.y + r.height, 0};
    corners[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::getWorldCorners(Vector3 (&corners)[4]) const {
    getLocalCorners(corners);
    Affine2 m = localToWorldMatrix();
    float z = position().z;
    for (auto& c : corners) {
        Vector2 w = m.apply(c.xy());
        c = {w.x, w.y, z};
    }
}

bool RectTransform::containsWorldPoint(Vector2 world) const {
    Affine2 m = localToWorldMatrix();
    if (m.determinant() == 0)
        return false;
    return rect().contains(m.inverse().apply(world));
}

void RectTransform::copyFrom(const RectTransform& other) {
    anchorMin_ = other.anchorMin_;
    anchorMax_ = other.anchorMax_;
    pivot_ = other.pivot_;
    sizeDelta_ = other.sizeDelta_;
    anchoredPosition_ = other.anchoredPosition_;
    z_ = other.z_;
    setLocalScale(other.localScale());
    setLocalEulerAngles(other.localEulerAngles());
}

}  // namespace engine
