/*
 * Registers the component types of the screens in one call, after those of the shell. The list
 * holds whole windows as well as parts used inside them, such as MainScrollView and ItemLevel.
 * Helpers that are not components, such as ScreenText and StorePurchase, have no entry.
 */
#include "game/screens/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/EventPermeate.h"
#include "game/screens/Guide.h"
#include "game/screens/ImageWithHole.h"
#include "game/screens/ItemBrainCoin.h"
#include "game/screens/ItemLevel.h"
#include "game/screens/MainScrollView.h"
#include "game/screens/UIExpect.h"
#include "game/screens/UIFeedback.h"
#include "game/screens/UIGuide.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIImgTxtTips.h"
#include "game/screens/UIInterstitialAdsTip.h"
#include "game/screens/UILevelFail.h"
#include "game/screens/UILevelPass.h"
#include "game/screens/UILevelTips.h"
#include "game/screens/UIMain.h"
#include "game/screens/UIRate.h"
#include "game/screens/UISKip.h"
#include "game/screens/UISetting.h"
#include "game/screens/UIShop.h"
#include "game/screens/UIStageList.h"
#include "game/screens/UIVip.h"
#include "game/shell/ShellComponents.h"

namespace glintora {

void RegisterScreenComponents() {
    // The shell's registration is chained here, so a caller of this function needs no separate
    // call for it.
    RegisterShellComponents();
    // The type is a template argument, so a class can be listed only if its header is included
    // above. A new screen component needs both its include and its line here before scenes and
    // prefabs can name it.
    engine::ComponentRegistry::add<MainScrollView>();
    engine::ComponentRegistry::add<UIHome>();
    engine::ComponentRegistry::add<UIMain>();
    engine::ComponentRegistry::add<UILevelPass>();
    engine::ComponentRegistry::add<UILevelFail>();
    engine::ComponentRegistry::add<UIInterstitialAdsTip>();
    engine::ComponentRegistry::add<ItemLevel>();
    engine::ComponentRegistry::add<UIStageList>();
    engine::ComponentRegistry::add<Guide>();
    engine::ComponentRegistry::add<EventPermeate>();
    engine::ComponentRegistry::add<ImageWithHole>();
    engine::ComponentRegistry::add<UILevelTips>();
    engine::ComponentRegistry::add<UIGuide>();
    engine::ComponentRegistry::add<UISKip>();
    engine::ComponentRegistry::add<UIExpect>();
    engine::ComponentRegistry::add<UIImgTxtTips>();
    engine::ComponentRegistry::add<UISetting>();
    engine::ComponentRegistry::add<UIRate>();
    engine::ComponentRegistry::add<UIFeedback>();
    engine::ComponentRegistry::add<UIShop>();
    engine::ComponentRegistry::add<ItemBrainCoin>();
    engine::ComponentRegistry::add<UIVip>();
}

}  // namespace glintora
