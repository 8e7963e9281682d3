/*
 * Binds the screen's two required grids to their handles when the window is created.
 */
#include "game/finditems/UIFindItemsLevel.h"

namespace glintora {

void UIFindItemsLevel::OnCreateUI() {
    UIBase::OnCreateUI();
    Children()
        .Required("Content/SrollRectFindItems/Viewport/trsFindItemsGrid", trsFindItemsGrid)
        .Required("Content/mask/BG/trsItemInFindGrid", trsItemInFindGrid);
}

}  // namespace glintora
