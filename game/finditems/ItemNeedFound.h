#pragma once

// An entry of the to-find strip: the icon of an object still to find and,
// once it is found, a check mark over it. Findable objects fly to the
// entry's icon (iconPos).

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
}

namespace glintora {

class ItemNeedFound : public engine::Component {
    ENGINE_COMPONENT(ItemNeedFound)
public:
    engine::Handle<engine::Image> imgFound;
    engine::Handle<engine::Image> imgIcon;

    // The world position of the entry's icon: where a found object lands.
    engine::Vector3 iconPos() const;
    // The check mark shows, and the entry bounces (1.2 times over 0.5 s and back).
    void OnFound();

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void awake() override;
    void start() override;
};

}  // namespace glintora
