/*
 * Draws a panel with a rectangular opening and lets taps through that opening. Hole computes the
 * clamped rectangle, and both draw and hitTest use it, so what is seen and what can be tapped stay
 * in step. Changes to the centre or size take effect at the next call, since nothing is cached.
 */
#include "game/screens/ImageWithHole.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/RectTransform.h"

namespace glintora {

void ImageWithHole::visitFields(engine::FieldVisitor& v) {
    Graphic::visitFields(v);
    v.field("sprite", sprite);
    v.field("Center", Center);
    v.field("Width", Width);
    v.field("Height", Height);
}

engine::Rect ImageWithHole::Hole() const {
    const engine::Rect r = transform().rect();
    const float x0 = std::clamp(Center.x - Width / 2, r.x, r.x + r.width);
    // The lower bound is x0, so the width cannot be negative. In an image from -50 to 50, a hole
    // 40 wide at 40 runs from 20 to 50; one at -100 shrinks to zero width at -50.
    const float x1 = std::clamp(Center.x + Width / 2, x0, r.x + r.width);
    const float y0 = std::clamp(Center.y - Height / 2, r.y, r.y + r.height);
    const float y1 = std::clamp(Center.y + Height / 2, y0, r.y + r.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ImageWithHole::draw(const engine::DrawContext& context, float alpha) const {
    const engine::Color c = finalColor(alpha);
    if (c.a <= 0)
        return;
    const engine::RectTransform& t = transform();
    const engine::Rect r = t.rect();
    const engine::Rect hole = Hole();
    // Columns and rows of the grid: the image's edges and the hole's.
    const float xs[4] = {r.x, hole.x, hole.x + hole.width, r.x + r.width};
    const float ys[4] = {r.y, hole.y, hole.y + hole.height, r.y + r.height};
    const engine::Affine2 m = t.localToWorldMatrix();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue;
            const engine::Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // A hole touching an edge, or an empty one, leaves grid cells without area, and these
            // need no draw command.
            if (cell.width <= 0 || cell.height <= 0)
                continue;
            engine::DrawCommand& cmd = context.list->append(engine::DrawKind::Sprite);
            cmd.quad = context.quad(m, cell);
            cmd.color = c;
            cmd.sprite = sprite;  // into last frame's buffers: no allocation
        }
    }
}

bool ImageWithHole::hitTest(engine::Vector2 world) const {
    if (!Graphic::hitTest(world))
        return false;
    const engine::Vector3 local = transform().inverseTransformPoint({world.x, world.y, 0});
    return !Hole().contains({local.x, local.y});
}

}  // namespace glintora
