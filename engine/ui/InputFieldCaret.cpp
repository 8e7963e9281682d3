/*
 * Turns the bars an input field has set into sprite commands, placed by the text's matrix, and
 * skips those that are empty or fully transparent.
 */
#include "engine/ui/InputFieldCaret.h"

#include "engine/ui/Text.h"

namespace engine {

void InputFieldCaret::draw(const DrawContext& context, float alpha) const {
    if (!text || bars.empty())
        return;
    const Affine2 m = text->transform().localToWorldMatrix();
    for (const Bar& bar : bars) {
        // The graphic's own colour tints every bar.
        Color c = bar.color * color;
        c.a *= alpha;
        if (c.a <= 0 || bar.rect.width <= 0 || bar.rect.height <= 0)
            continue;
        DrawCommand cmd;
        cmd.kind = DrawKind::Sprite;
        cmd.quad = context.quad(m, bar.rect);
        cmd.color = c;
        context.list->add(std::move(cmd));
    }
}

}  // namespace engine
