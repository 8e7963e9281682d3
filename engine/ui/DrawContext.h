#pragma once

// What a graphic needs to append its draw commands: the list and the
// conversion from world space (origin at the screen centre, y up) to target
// pixels (origin top-left, y down).

#include "engine/math/Affine2.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"

namespace engine {

struct DrawContext {
    DrawList* list = nullptr;
    float targetWidth = 0;
    float targetHeight = 0;

    Vector2 toTarget(Vector2 world) const {
        return {world.x + targetWidth / 2, targetHeight / 2 - world.y};
    }
    // The local rectangle `r` under matrix `m`, as a target-pixel quad
    // (top-left, top-right, bottom-right, bottom-left as seen on screen).
    Quad quad(const Affine2& m, const Rect& r) const {
        Quad q;
        q.corners[0] = toTarget(m.apply({r.x, r.y + r.height}));
        q.corners[1] = toTarget(m.apply({r.x + r.width, r.y + r.height}));
        q.corners[2] = toTarget(m.apply({r.x + r.width, r.y}));
        q.corners[3] = toTarget(m.apply({r.x, r.y}));
        return q;
    }
};

}  // namespace engine
