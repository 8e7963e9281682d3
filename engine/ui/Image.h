#pragma once

// An image: a sprite (colour panel, shape, emoji or PNG region) tinted by
// the graphic colour, drawn over the object's rect; optionally only a part
// of it (fill amount) or with the aspect of the sprite kept.

#include <optional>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Type { Simple, Filled };

    Sprite sprite;  // the default is a white panel, so the image shows its colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Set by a button's sprite transition (disabled sprite); drawn instead
    // of `sprite` while present.
    std::optional<Sprite> overrideSprite;

    const Sprite& activeSprite() const { return overrideSprite ? *overrideSprite : sprite; }
    // Sizes the rect to the sprite's native size.
    void setNativeSize();

    void draw(const DrawContext& context, float alpha) const override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
