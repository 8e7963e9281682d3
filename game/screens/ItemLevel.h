#pragma once

// One level button of the stage list: the level's picture (its disabled
// look while it cannot be played), its caption, a lock (normal levels) or
// an advert mark (levels unlocked by watching an advert) and up to three
// stars. One list of buttons serves every mode: each button shows itself
// only under the current level kind.
//
// Entering a level may first show an interstitial advert (never to a VIP,
// never on the player's very first find-items entry); a locked brain-teaser
// or special level is unlocked for good by a rewarded advert. Advert
// answers arrive on the SDK's thread and only queue their work for the
// main thread.
//
// Children: "imgLock", "txtLevel", "trsBgStars" (each child's first child is
// a filled star).

#include <memory>
#include <vector>

#include "engine/resources/SpriteAtlas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelType.h"

namespace glintora {

class ItemLevel : public engine::Component {
    ENGINE_COMPONENT(ItemLevel)
public:
    static constexpr double kLevelText = 7;      // "Level"
    static constexpr double kSpecialText = 45;   // "Special level"
    static constexpr double kNoAdvertText = 17;  // "No advertising"
    static constexpr float kAdvertNoticeDelay = 1;
    static constexpr float kAdvertFallback = 4;

    LevelType levelType = LevelType::Normal;
    double level = 0;
    engine::Handle<engine::Button> btnSelf;
    engine::Handle<engine::Image> imgSelf;
    engine::Handle<engine::Image> imgLock;
    engine::Handle<engine::Text> txtLevel;
    engine::Handle<engine::RectTransform> trsBgStars;
    std::vector<engine::Handle<engine::GameObject>> stars;

    void SetData(double lv, LevelType type,
                 const std::shared_ptr<const engine::SpriteAtlas>& atlas);
    void RefrenshData();
    void EnterLevel(double levelId);
    // The button's action: enter, or the offline notice holding the entry.
    void OnClick();

    // The level's picture number (its screen's number), or the level id
    // when its table has no row.
    double Picture() const;
    bool Unlocked() const;

protected:
    void awake() override;

private:
    void EnterNormal(double levelId);
    void EnterStrengthen(double levelId);
    void EnterSpecial(double levelId);
    // Shows the rewarded advert `key`; its reward unlocks `levelId` in
    // `unlocked` for good and opens it.
    void UnlockByAdvert(double levelId, const std::string& key, bool strengthen);
    void OpenAndHideList(double levelId);
};

}  // namespace glintora
