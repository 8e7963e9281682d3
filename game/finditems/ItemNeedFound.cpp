/*
 * Binds the two images of a strip entry, hides the check mark at start, and shows it with a bounce
 * when OnFound is called.
 */
#include "game/finditems/ItemNeedFound.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Image.h"

namespace glintora {

void ItemNeedFound::visitFields(engine::FieldVisitor& v) {
    v.field("imgFound", imgFound);
    v.field("imgIcon", imgIcon);
}

void ItemNeedFound::awake() {
    auto need = [&](const char* path, engine::Handle<engine::Image>& out) {
        // An image already set is kept; the lookup by child name only fills an empty handle.
        if (out)
            return;
        engine::GameObject* o = gameObject().find(path);
        out = o ? o->getComponent<engine::Image>() : nullptr;
        if (!out)
            engine::Log::error("ItemNeedFound " + gameObject().path() + ": no image at '" + path +
                               "'");
    };
    need("imgFound", imgFound);
    need("imgIcon", imgIcon);
}

void ItemNeedFound::start() {
    if (imgFound)
        imgFound->gameObject().setActive(false);
}

// Falls back to the entry's own position when the icon is missing, so a flight still has an end
// point.
engine::Vector3 ItemNeedFound::iconPos() const {
    return imgIcon ? imgIcon->transform().position() : transform().position();
}

void ItemNeedFound::OnFound() {
    if (imgFound)
        imgFound->gameObject().setActive(true);
    engine::Handle<ItemNeedFound> self(this);
    // The shrink starts when the growth completes, so the bounce takes 1 s in all.
    engine::Tweens::scale(transform(), 1.2f, 0.5f).onComplete([self] {
        if (self)
            engine::Tweens::scale(self->transform(), 1.0f, 0.5f);
    });
}

}  // namespace glintora
