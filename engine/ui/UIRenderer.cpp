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
    // One clip command per run of graphics under the same mask area. The
    // walk's callback captures this one pointer: a lambda holding more
    // references than std::function keeps inline would allocate each frame.
    struct Pass {
        DrawList& out;
        DrawContext context;
        bool clipOpen = false;
        Rect openClip;
    } pass{out, DrawContext{&out, targetWidth, targetHeight}, false, Rect{}};
    UIWalker::walk(scene, [p = &pass](const GraphicVisit& v) {
        if (v.alpha <= 0)
            return;
        if (v.clipped &&
            (v.clip.width <= 0 || v.clip.height <= 0 || !overlaps(*v.graphic, v.clip))) {
            // Nothing of it would show. Just outside the mask (a quarter of
            // its larger side), it is set aside for the renderer to make its
            // texture before a pan or a zoom brings it in.
            const float margin = std::max(v.clip.width, v.clip.height) / 4;
            if (v.clip.width > 0 && v.clip.height > 0 &&
                overlaps(*v.graphic, Rect{v.clip.x - margin, v.clip.y - margin,
                                          v.clip.width + 2 * margin, v.clip.height + 2 * margin})) {
                const std::size_t first = p->out.size();
                v.graphic->draw(p->context, v.alpha);
                p->out.setAsideFrom(first);
            }
            return;
        }
        if (p->clipOpen && (!v.clipped || !(v.clip == p->openClip))) {
            DrawCommand pop;
            pop.kind = DrawKind::PopClip;
            p->out.add(std::move(pop));
            p->clipOpen = false;
        }
        if (v.clipped && !p->clipOpen) {
            DrawCommand push;
            push.kind = DrawKind::PushClip;
            Affine2 identity;
            push.quad = p->context.quad(identity, v.clip);
            p->out.add(std::move(push));
            p->clipOpen = true;
            p->openClip = v.clip;
        }
        v.graphic->draw(p->context, v.alpha);
    });
    if (pass.clipOpen) {
        DrawCommand pop;
        pop.kind = DrawKind::PopClip;
        out.add(std::move(pop));
    }
}

}  // namespace engine
