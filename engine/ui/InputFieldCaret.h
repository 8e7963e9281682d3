#pragma once

// What an input field draws over its text: the caret and the underline of
// an IME composition, as plain bars in the text's local space. The field
// makes this graphic on a child of its own (drawn after the text) and sets
// the bars each frame; nothing else needs to place it.

#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text;

class InputFieldCaret final : public Graphic {
    ENGINE_COMPONENT(InputFieldCaret)
public:
    struct Bar {
        Rect rect;  // in the text's local space
        Color color;
    };

    // The text whose space the bars are in.
    Handle<Text> text;
    std::vector<Bar> bars;

    InputFieldCaret() { raycastTarget = false; }

    void draw(const DrawContext& context, float alpha) const override;
    bool hitTest(Vector2) const override { return false; }
};

}  // namespace engine
