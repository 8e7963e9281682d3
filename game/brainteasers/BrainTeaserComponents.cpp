/*
 * Adds the brain-teaser frame, its ten level screens and the find-items components to the engine's
 * component registry, all through one call.
 */
#include "game/brainteasers/BrainTeaserComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/brainteasers/StrengThenContent.h"
#include "game/brainteasers/UIStrengThenLevel1.h"
#include "game/brainteasers/UIStrengThenLevel10.h"
#include "game/brainteasers/UIStrengThenLevel2.h"
#include "game/brainteasers/UIStrengThenLevel3.h"
#include "game/brainteasers/UIStrengThenLevel4.h"
#include "game/brainteasers/UIStrengThenLevel5.h"
#include "game/brainteasers/UIStrengThenLevel6.h"
#include "game/brainteasers/UIStrengThenLevel7.h"
#include "game/brainteasers/UIStrengThenLevel8.h"
#include "game/brainteasers/UIStrengThenLevel9.h"
#include "game/finditems/FindItemsComponents.h"

namespace glintora {

void RegisterBrainTeaserComponents() {
    // StrengThenContent::awake looks for ItemInFind and ItemNeedFound on the level's objects, so
    // the find-items types are registered along with the frame.
    RegisterFindItemsComponents();
    engine::ComponentRegistry::add<StrengThenContent>();
    engine::ComponentRegistry::add<UIStrengThenLevel1>();
    engine::ComponentRegistry::add<UIStrengThenLevel2>();
    engine::ComponentRegistry::add<UIStrengThenLevel3>();
    engine::ComponentRegistry::add<UIStrengThenLevel4>();
    engine::ComponentRegistry::add<UIStrengThenLevel5>();
    engine::ComponentRegistry::add<UIStrengThenLevel6>();
    engine::ComponentRegistry::add<UIStrengThenLevel7>();
    engine::ComponentRegistry::add<UIStrengThenLevel8>();
    engine::ComponentRegistry::add<UIStrengThenLevel9>();
    // Each screen class is added by its own line, so a new level needs both its include above and
    // a line here before a resource can name it.
    engine::ComponentRegistry::add<UIStrengThenLevel10>();
}

}  // namespace glintora
