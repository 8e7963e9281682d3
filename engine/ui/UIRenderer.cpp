#include "engine/ui/UIRenderer.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalker.h"

namespace engine {

namespace {

// Whether any part of the graphic's rect lies inside `clip` (world space).
bool overlaps(const Graphic& g, const Rect& clip) {
    Vector3 corners[4];
    g.transform().getWorldCorners(corners);
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return x1 > clip.x && x0 < clip.x + clip.width && y1 > clip.y && y0 < clip.y + clip.height;
}

}  // namespace

void UIRenderer::build(const Scene& scene, float targetWidth, float targetHeight, DrawList& out) {
    out.clear();
    DrawContext context{&out, targetWidth, targetHeight};
    // One clip command per run of graphics under the same mask area.
    bool clipOpen = false;
    Rect openClip;
    UIWalker::walk(scene, [&](const GraphicVisit& v) {
        if (v.alpha <= 0)
            return;
        if (v.clipped && (v.clip.width <= 0 || v.clip.height <= 0 || !overlaps(*v.graphic, v.clip)))
            return;  // nothing of it would show
        if (clipOpen && (!v.clipped || !(v.clip == openClip))) {
            DrawCommand pop;
            pop.kind = DrawKind::PopClip;
            out.add(std::move(pop));
            clipOpen = false;
        }
        if (v.clipped && !clipOpen) {
            DrawCommand push;
            push.kind = DrawKind::PushClip;
            Affine2 identity;
            push.quad = context.quad(identity, v.clip);
            out.add(std::move(push));
            clipOpen = true;
            openClip = v.clip;
        }
        v.graphic->draw(context, v.alpha);
    });
    if (clipOpen) {
        DrawCommand pop;
        pop.kind = DrawKind::PopClip;
        out.add(std::move(pop));
    }
}

}  // namespace engine
