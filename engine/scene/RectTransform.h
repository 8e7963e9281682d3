#pragma once

// The layout rectangle of a UI object, relative to its parent's rectangle:
//   anchor box  = the part of the parent's rect between anchorMin and
//                 anchorMax (fractions of the parent's size)
//   size        = anchor box size + sizeDelta
//   local pos   = the point of the anchor box at `pivot`, + anchoredPosition
// The rectangle in its own local space spans -pivot*size .. (1-pivot)*size.
// A root object has no parent rect (an empty one at the origin), so its size
// is its sizeDelta and its local position its anchored position.

#include <cstdint>

#include "engine/math/Rect.h"
#include "engine/scene/Transform.h"

namespace engine {

class RectTransform final : public Transform {
public:
    using Transform::Transform;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchorMin(Vector2 v) { assign(anchorMin_, v); }
    void setAnchorMax(Vector2 v) { assign(anchorMax_, v); }
    void setAnchors(Vector2 min, Vector2 max) {
        assign(anchorMin_, min);
        assign(anchorMax_, max);
    }
    // Moving the pivot keeps the anchored position, as layout tools expect.
    void setPivot(Vector2 v) { assign(pivot_, v); }
    void setSizeDelta(Vector2 v) { assign(sizeDelta_, v); }
    void setAnchoredPosition(Vector2 v) { assignPosition(v); }

    // How many times any rect transform's layout values (anchors, pivot,
    // size, anchored position) have changed: the layout pass skips a frame
    // in which this, the hierarchy and its other inputs stayed the same.
    // Writing a value a transform already has counts nothing. Main thread.
    static std::uint64_t changes() { return changes_; }
    // The same without the anchored positions: what sizes depend on. A
    // picture panned or an object moved changes no size, so the layout pass
    // then only checks that the children it places are where it put them.
    static std::uint64_t sizeChanges() { return sizeChanges_; }

    // The rectangle in local space (pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Sets the size whatever the anchors (sizeDelta adjusted).
    void setSize(Vector2 size);
    // Anchors at 0..1 and sizeDelta 0: fills the parent.
    void stretchToParent();

    Vector3 localPosition() const override;
    void setLocalPosition(Vector3 position) override;
    // In one walk up the tree: each rect depends on its parent's, so asking
    // each level separately would cost the depth squared.
    Affine2 localToWorldMatrix() const override;
    // From this transform's space to `ancestor`'s, through the levels between
    // them only: exact even while something above `ancestor` is scaled to
    // nothing (a window popping in from zero). Through the world when
    // `ancestor` is not above this one.
    Affine2 matrixTo(const RectTransform& ancestor) const;

    // World corners: bottom-left, top-left, top-right, bottom-right.
    void getWorldCorners(Vector3 (&corners)[4]) const;
    // Local corners in the same order.
    void getLocalCorners(Vector3 (&corners)[4]) const;

    // Whether the world point lies inside the rectangle.
    bool containsWorldPoint(Vector2 world) const;

    // Takes every layout value of `other` (the deep copy of Instantiate).
    void copyFrom(const RectTransform& other);

private:
    void assign(Vector2& field, Vector2 v) {
        if (!(field == v)) {
            field = v;
            ++changes_;
            ++sizeChanges_;
        }
    }
    void assignPosition(Vector2 v) {
        if (!(anchoredPosition_ == v)) {
            anchoredPosition_ = v;
            ++changes_;
        }
    }

    static inline std::uint64_t changes_ = 0;
    static inline std::uint64_t sizeChanges_ = 0;

    // Chains deeper than this take the level-by-level path.
    static constexpr int kChainDepth = 64;

    const RectTransform* parentTransform() const;
    // This object and its ancestors, this one first; 0 when deeper than kChainDepth.
    int chain(const RectTransform* (&out)[kChainDepth]) const;
    Rect parentRect() const;
    Rect rectIn(const Rect& parentRect) const;
    Vector2 anchorReference() const { return anchorReferenceIn(parentRect()); }
    Vector2 anchorReferenceIn(const Rect& parentRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_;
    float z_ = 0;
};

}  // namespace engine
