#include "game/shell/UICallBack.h"

namespace glintora {

void UICallBack::start() {
    if (!btnCallback)
        return;
    engine::Handle<UICallBack> self(this);
    btnCallback->onClick.addListener([self] {
        if (self && self->callback)
            self->callback();
    });
}

}  // namespace glintora
