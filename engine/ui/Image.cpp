/*
 * Draws one sprite over the object's rect by adding a single command to the context's draw list.
 * draw() first leaves early when the colour or the fill would show nothing, then fits the rect,
 * and only then appends the command and writes quad, tint, fill and spotlight hole into it.
 * Drawing and native sizing both read activeSprite(), so an override sprite changes the two
 * together.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> kTypeNames{"Simple", "Filled"};
constexpr std::array<std::string_view, 4> kFillNames{"None", "Horizontal", "Vertical", "Radial360"};
}  // namespace

void Image::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    v.field("sprite", sprite);
    v.field("imageType", type, kTypeNames);  // "type" names the component
    v.field("fillMethod", fillMethod, kFillNames);
    v.field("fillAmount", fillAmount);
    v.field("fillOrigin", fillOrigin);
    v.field("fillClockwise", fillClockwise);
    v.field("preserveAspect", preserveAspect);
}

void Image::setNativeSize() {
    transform().setSize(activeSprite().size);
}

void Image::draw(const DrawContext& context, float alpha) const {
    Color c = finalColor(alpha);
    if (c.a <= 0)
        return;
    const RectTransform& t = transform();
    Rect r = t.rect();
    const Sprite& s = activeSprite();
    // Shrinks the side that is too long and shares out the freed space by the pivot. A 200x100
    // sprite in a 300x100 rect has aspect 2 against 3, so the width becomes 200 and with pivot 0.5
    // x moves by 50. The size checks keep zero out of the divisions.
    if (preserveAspect && s.size.x > 0 && s.size.y > 0 && r.width > 0 && r.height > 0) {
        float aspect = s.size.x / s.size.y;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * t.pivot().x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * t.pivot().y;
            r.height = h;
        }
    }
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    // Must come before append(), which already puts a command in the list.
    if (type == Type::Filled && fillMethod != FillMethod::None && fill <= 0)
        return;
    Affine2 m = t.localToWorldMatrix();
    // Filled in place: the sprite's strings copy into the buffers the
    // command at this place had last frame.
    DrawCommand& cmd = context.list->append(DrawKind::Sprite);
    cmd.quad = context.quad(m, r);
    // A picture's own colour tints it (a locked tile's dimmed look); shapes
    // and panels bake theirs into their pixels.
    cmd.color = s.kind == SpriteKind::Image ? c * s.color : c;
    cmd.sprite = s;
    if (type == Type::Filled) {
        cmd.fill.method = fillMethod;
        cmd.fill.amount = fill;
        cmd.fill.origin = fillOrigin;
        cmd.fill.clockwise = fillClockwise;
    }
    if (material && material->shader == "Spotlight") {
        Vector4 center = material->getVector(material->holeCenterProperty);
        float radius = material->getFloat(material->holeRadiusProperty);
        // The hole is given in the rect's local space. Its centre goes through the full matrix,
        // while radius and softness are lengths and take only the x scale.
        cmd.holeCenter = context.toTarget(m.apply({center.x, center.y}));
        cmd.holeRadius = std::max(0.0f, radius * m.axisScale().x);
        cmd.holeSoftness = material->holeSoftness * m.axisScale().x;
    }
}

}  // namespace engine
