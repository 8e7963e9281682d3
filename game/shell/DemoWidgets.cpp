#include "game/shell/DemoWidgets.h"

namespace glintora {

void DemoWidgets::Status(const std::string& text) {
    if (txtStatus)
        txtStatus->text = text;
}

void DemoWidgets::start() {
    // Each band's listeners are added here, one block per band.
}

}  // namespace glintora
