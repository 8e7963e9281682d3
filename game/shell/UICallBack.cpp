/*
 * Connects the button's click to OnClick, which runs the callback.
 */
#include "game/shell/UICallBack.h"

namespace glintora {

void UICallBack::start() {
    if (btnCallback)
        btnCallback->onClick.add(this, &UICallBack::OnClick);
}

}  // namespace glintora
