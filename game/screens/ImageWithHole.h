#pragma once

// A rectangle of colour with a rectangular hole: the eight cells of a
// three-by-three grid around the hole, the centre cell left out. The hole
// is `Width` by `Height` around `Center`, in the image's local units; it is
// kept inside the image (a hole that reaches past an edge just opens that
// side). Taps inside the hole are not the image's: they reach what lies
// beneath.
//
// Drawn with its sprite in each cell, so it is meant for a colour panel
// (the engine's sprites have no border to slice).

#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace glintora {

class ImageWithHole : public engine::Graphic {
    ENGINE_COMPONENT(ImageWithHole)
public:
    engine::Sprite sprite;
    engine::Vector2 Center{0, 0};
    float Width = 100;
    float Height = 200;

    // The hole's rectangle in local units (inside the image's rect).
    engine::Rect Hole() const;

    void draw(const engine::DrawContext& context, float alpha) const override;
    bool hitTest(engine::Vector2 world) const override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace glintora
