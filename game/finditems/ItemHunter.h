#pragma once

// A plain record some level data carries; no game code reads it.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace glintora {

class ItemHunter : public engine::Component {
    ENGINE_COMPONENT(ItemHunter)
public:
    int id = 0;
    engine::Vector3 pos;
    std::vector<int> latticeIds;
    engine::Vector3 OnPointerDownPos;

    void visitFields(engine::FieldVisitor& v) override {
        v.field("id", id);
        v.field("pos", pos);
        v.field("OnPointerDownPos", OnPointerDownPos);
    }
};

}  // namespace glintora
