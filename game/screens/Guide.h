#pragma once

// The spotlight on a full-screen mask image: it keeps the mask's material
// (a darkening with a circular hole, Materials/GuideMask), starts the hole
// large enough to uncover the whole canvas, and routes taps through the
// hole to its target (the EventPermeate on the same object).
//
// The material's two properties: "_Center" (the hole's centre in the
// mask's local space, fourth component 0) and "_Silder" (its radius in the
// same units). Requires the scene object "MainCanvas" with a Canvas.

#include <memory>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace glintora {

class Guide : public engine::Component {
    ENGINE_COMPONENT(Guide)
public:
    static constexpr const char* kCenter = "_Center";
    static constexpr const char* kRadius = "_Silder";

    engine::Handle<engine::Image> target;
    std::shared_ptr<engine::Material> material;
    float diameter = 0;
    float current = 0;
    engine::Vector3 corners[4] = {};
    engine::Handle<engine::Canvas> canvas;

    // Taps now reach `target` only; its size is kept as `diameter`.
    void UpdateTarget();
    // A world point's x and y in the canvas's local space.
    static engine::Vector2 WordToCanvasPos(const engine::Canvas& canvas, engine::Vector3 world);
    // The geometric centre of `target` (whatever its pivot) in `space`'s
    // local space, as the hole's centre property wants it.
    static engine::Vector4 CentreIn(const engine::RectTransform& target,
                                    const engine::Transform& space);

    // Gives the mask (and this) `own`, a private copy of the material, so
    // that one window's hole never moves another's.
    void UseMaterial(std::shared_ptr<engine::Material> own);

protected:
    void awake() override;
};

}  // namespace glintora
