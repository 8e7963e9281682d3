#include "game/screens/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/ItemBrainCoin.h"
#include "game/screens/ItemLevel.h"
#include "game/screens/MainScrollView.h"
#include "game/screens/UIFeedback.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIInterstitialAdsTip.h"
#include "game/screens/UILevelFail.h"
#include "game/screens/UILevelPass.h"
#include "game/screens/UIMain.h"
#include "game/screens/UIRate.h"
#include "game/screens/UISetting.h"
#include "game/screens/UIShop.h"
#include "game/screens/UIStageList.h"
#include "game/screens/UIVip.h"
#include "game/shell/ShellComponents.h"

namespace glintora {

void RegisterScreenComponents() {
    RegisterShellComponents();
    engine::ComponentRegistry::add<MainScrollView>();
    engine::ComponentRegistry::add<UIHome>();
    engine::ComponentRegistry::add<UIMain>();
    engine::ComponentRegistry::add<UILevelPass>();
    engine::ComponentRegistry::add<UILevelFail>();
    engine::ComponentRegistry::add<UIInterstitialAdsTip>();
    engine::ComponentRegistry::add<ItemLevel>();
    engine::ComponentRegistry::add<UIStageList>();
    engine::ComponentRegistry::add<UISetting>();
    engine::ComponentRegistry::add<UIRate>();
    engine::ComponentRegistry::add<UIFeedback>();
    engine::ComponentRegistry::add<UIShop>();
    engine::ComponentRegistry::add<ItemBrainCoin>();
    engine::ComponentRegistry::add<UIVip>();
}

}  // namespace glintora
