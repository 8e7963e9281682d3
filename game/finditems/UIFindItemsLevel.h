#pragma once

// The screen of a find-items picture, one class for every picture number
// (the screens are named "UIFindItemsLevel" followed by the number). It
// plays nothing itself: its "Content" carries the picture engine
// (FindItemsContent); level control pauses and resumes it through the
// window base.
//
// Children (required): "Content/SrollRectFindItems/Viewport/trsFindItemsGrid"
// (the to-find strip) and "Content/mask/BG/trsItemInFindGrid" (the
// findable objects).

#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIFindItemsLevel : public UIBase {
    ENGINE_COMPONENT(UIFindItemsLevel)
public:
    engine::Handle<engine::RectTransform> trsFindItemsGrid;
    engine::Handle<engine::RectTransform> trsItemInFindGrid;

    void OnCreateUI() override;
};

}  // namespace glintora
