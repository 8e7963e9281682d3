/*
 * Sets up the circular hole in the mask and measures the object it should frame. On awake it finds
 * the canvas, takes the image's material and writes a centre and radius that leave the whole
 * canvas uncovered. UpdateTarget later hands the target to EventPermeate and stores its corners
 * and size. Centres and radii are in local units, so world points are converted before they are
 * measured.
 */
#include "game/screens/Guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resources/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Tool.h"
#include "game/screens/EventPermeate.h"

namespace glintora {

void Guide::awake() {
    engine::Scene* scene = gameObject().scene();
    engine::GameObject* main = scene ? scene->find("MainCanvas") : nullptr;
    canvas = main ? main->getComponent<engine::Canvas>() : nullptr;
    if (!canvas)
        engine::Log::error("Guide " + gameObject().path() +
                           ": the scene has no \"MainCanvas\" with a Canvas");
    engine::Image* image = gameObject().getComponent<engine::Image>();
    if (!image || !image->material) {
        engine::Log::error("Guide " + gameObject().path() + ": needs an Image with a material");
        return;
    }
    material = image->material;
    if (!canvas)
        return;
    // The corners are still zero: the hole starts at screen point (0, 0),
    // the bottom-left corner, and reaches the canvas's farthest corner, so
    // nothing is darkened yet.
    const engine::Vector2 origin = engine::Input::screenToWorld({corners[0].x, corners[0].y});
    const engine::Vector3 local =
        canvas->transform().inverseTransformPoint({origin.x, origin.y, 0});
    const engine::Vector2 centre{local.x, local.y};
    material->setVector(kCenter, {centre.x, centre.y, 0, 0});
    engine::Vector3 canvasCorners[4];
    canvas->transform().getWorldCorners(canvasCorners);
    current = 0;
    for (const engine::Vector3& corner : canvasCorners) {
        const engine::Vector2 p = WordToCanvasPos(*canvas, corner);
        // The largest distance from the hole's centre to a canvas corner wins. With corners at
        // (±960, ±540) and the centre at (-960, -540), the farthest is (960, 540), giving a radius
        // of about 2203.
        current = std::max(current, std::hypot(p.x - centre.x, p.y - centre.y));
    }
    material->setFloat(kRadius, current);
}

void Guide::UseMaterial(std::shared_ptr<engine::Material> own) {
    material = std::move(own);
    // The image gets the same pointer that is kept here, so later changes through `material` show
    // on the mask.
    if (engine::Image* image = gameObject().getComponent<engine::Image>())
        image->material = material;
}

void Guide::UpdateTarget() {
    // This runs before the early return, so clearing `target` also stops the forwarding, while
    // `corners` and `diameter` keep their last values.
    if (EventPermeate* permeate = gameObject().getComponent<EventPermeate>())
        permeate->target = target ? &target->gameObject() : nullptr;
    if (!target || !canvas)
        return;
    target->transform().getWorldCorners(corners);
    const engine::Vector2 a = WordToCanvasPos(*canvas, corners[0]);
    const engine::Vector2 b = WordToCanvasPos(*canvas, corners[2]);
    // Half the distance between corners 0 and 2: if they lie 60 across and 80 up from each other,
    // this is 100 / 2 = 50.
    diameter = std::hypot(b.x - a.x, b.y - a.y) / 2;
}

engine::Vector2 Guide::WordToCanvasPos(const engine::Canvas& canvas, engine::Vector3 world) {
    // World space is the screen's pixels about its centre, so a world point
    // is already the screen point the canvas sees there.
    const engine::Vector3 local = canvas.transform().inverseTransformPoint({world.x, world.y, 0});
    return {local.x, local.y};
}

engine::Vector4 Guide::CentreIn(const engine::RectTransform& target,
                                const engine::Transform& space) {
    const engine::Vector3 local = space.inverseTransformPoint(Tool::Clear_Pivot_Offset(target));
    return {local.x, local.y, local.z, 0};
}

}  // namespace glintora
