#include "engine/ui/UIRenderer.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalker.h"

namespace engine {

void UIRenderer::build(const Scene& scene, float targetWidth, float targetHeight, DrawList& out) {
    out.clear();
    DrawContext context{&out, targetWidth, targetHeight};
    UIWalker::walk(scene, [&](const GraphicVisit& v) {
        if (v.alpha > 0)
            v.graphic->draw(context, v.alpha);
    });
}

}  // namespace engine
