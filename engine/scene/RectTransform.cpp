/*
 * Works out rectangles, positions and matrices from anchors, pivot, sizeDelta and anchored
 * position. Nothing is cached: a query collects the chain of ancestors and computes from the root
 * down, since a rect needs its parent's rect first. Layout values are written through assign and
 * assignPosition, which keep the change counters right.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {

const RectTransform* RectTransform::parentTransform() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

// A result of 0 can only mean "too deep", as this transform itself is always a link. Exactly 64
// links still fit; the 65th gives up.
int RectTransform::chain(const RectTransform* (&out)[kChainDepth]) const {
    int n = 0;
    for (const RectTransform* t = this; t; t = t->parentTransform()) {
        if (n == kChainDepth)
            return 0;
        out[n++] = t;
    }
    return n;
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = parentTransform();
    return p ? p->rect() : Rect{};
}

// For a parent rect from (-100,-50) sized 200x100, anchors (0,0) to (0.5,1) and a centred pivot,
// the box runs from (-100,-50) to (0,50) and the result is (-50,0).
Vector2 RectTransform::anchorReferenceIn(const Rect& pr) const {
    Vector2 aMin = pr.min() + Vector2::scale(pr.size(), anchorMin_);
    Vector2 aMax = pr.min() + Vector2::scale(pr.size(), anchorMax_);
    return aMin + Vector2::scale(aMax - aMin, pivot_);
}

Rect RectTransform::rectIn(const Rect& pr) const {
    Vector2 box = Vector2::scale(pr.size(), anchorMax_ - anchorMin_);
    Vector2 size = box + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    const RectTransform* links[kChainDepth];
    const int n = chain(links);
    // Too deep for the array: recurse one level up through parentRect until the remaining chain
    // fits.
    if (n == 0)
        return rectIn(parentRect());
    Rect r{};
    for (int i = n - 1; i >= 0; --i)
        r = links[i]->rectIn(r);
    return r;
}

Affine2 RectTransform::localToWorldMatrix() const {
    const RectTransform* links[kChainDepth];
    const int n = chain(links);
    if (n == 0)
        return Transform::localToWorldMatrix();
    // Local matrices root first, each from its parent's rect; then composed
    // leaf first, in the same order as the level-by-level product.
    Affine2 local[kChainDepth];
    Rect pr{};
    for (int i = n - 1; i >= 0; --i) {
        const RectTransform* t = links[i];
        // Must come before `pr` is replaced: the position is measured in the parent's rect, not in
        // this link's own.
        local[i] = t->localMatrixAt(t->anchorReferenceIn(pr) + t->anchoredPosition_);
        pr = t->rectIn(pr);
    }
    Affine2 m = local[0];
    for (int i = 1; i < n; ++i)
        m = local[i] * m;
    return m;
}

Affine2 RectTransform::matrixTo(const RectTransform& ancestor) const {
    const RectTransform* links[kChainDepth];
    const int n = chain(links);
    int k = 0;
    while (k < n && links[k] != &ancestor)
        ++k;
    // Also taken when the chain was too deep, since n and k are then both 0.
    if (k == n)
        return ancestor.worldToLocalMatrix() * localToWorldMatrix();
    Affine2 m = Affine2::identity();
    Rect pr{};
    Affine2 local[kChainDepth];
    // Starts at the root even though matrices are needed only below `ancestor`, because the rects
    // there depend on sizes further up.
    for (int i = n - 1; i >= 0; --i) {
        const RectTransform* t = links[i];
        if (i < k)
            local[i] = t->localMatrixAt(t->anchorReferenceIn(pr) + t->anchoredPosition_);
        pr = t->rectIn(pr);
    }
    for (int i = 0; i < k; ++i)
        m = local[i] * m;
    return m;
}

// With a parent 200 wide and anchors 0 to 0.5, the box is 100, so asking for 150 stores a
// sizeDelta of 50.
void RectTransform::setSize(Vector2 size) {
    Rect pr = parentRect();
    Vector2 box = Vector2::scale(pr.size(), anchorMax_ - anchorMin_);
    assign(sizeDelta_, size - box);
}

void RectTransform::stretchToParent() {
    assign(anchorMin_, {0, 0});
    assign(anchorMax_, {1, 1});
    assign(sizeDelta_, {0, 0});
    assignPosition({0, 0});
}

Vector3 RectTransform::localPosition() const {
    Vector2 p = anchorReference() + anchoredPosition_;
    return {p.x, p.y, z_};
}

// Inverse of localPosition. A change of z alone doesn't move the layout counters.
void RectTransform::setLocalPosition(Vector3 position) {
    assignPosition(position.xy() - anchorReference());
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
    // A scale of zero on either axis leaves no inverse to map the point back with.
    if (m.determinant() == 0)
        return false;
    return rect().contains(m.inverse().apply(world));
}

// Scale and rotation aren't layout values, so copying them leaves the counters alone.
void RectTransform::copyFrom(const RectTransform& other) {
    assign(anchorMin_, other.anchorMin_);
    assign(anchorMax_, other.anchorMax_);
    assign(pivot_, other.pivot_);
    assign(sizeDelta_, other.sizeDelta_);
    assignPosition(other.anchoredPosition_);
    z_ = other.z_;
    setLocalScale(other.localScale());
    setLocalEulerAngles(other.localEulerAngles());
}

}  // namespace engine
