#pragma once

// The base of everything a canvas draws (images, texts): a colour, whether
// pointers can hit it, a material, and the draw call that appends its
// commands to the frame's draw list.

#include <memory>

#include "engine/math/Color.h"
#include "engine/resources/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/DrawContext.h"

namespace engine {

class Graphic : public Component {
public:
    static constexpr std::string_view kTypeName = "Graphic";

    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    // A second tint on top of `color`, owned by a button's state transition
    // (pressed, disabled), so the graphic's own colour stays what content
    // and tweens set.
    Color stateTint = Color::white();

    // Appends this graphic's commands; `alpha` is the canvas groups' alpha.
    virtual void draw(const DrawContext& context, float alpha) const = 0;
    // Whether a pointer at `world` hits this graphic (inside its rect by
    // default).
    virtual bool hitTest(Vector2 world) const;

    void visitFields(FieldVisitor& v) override {
        v.field("color", color);
        v.field("raycastTarget", raycastTarget);
        v.field("material", material);
    }

protected:
    Color finalColor(float alpha) const {
        Color c = color * stateTint;
        c.a *= alpha;
        return c;
    }
};

}  // namespace engine
