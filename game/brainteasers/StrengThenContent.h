#pragma once

// The frame of a brain-teaser level, on the screen's object "Content": it
// pairs findable object i ("mask/BG/trsItemInFindGrid", child i) with strip
// entry i ("SrollRectFindItems/Viewport/trsFindItemsGrid", child i), pans
// and pinch-zooms the picture ("mask/BG") unless pinching is switched off,
// runs the found flow of every object, keeps the level's found and star
// counts, and raises FoundItem for each find and AllFound after the last.
// It never passes the level: the level screen's finale does. Taps on empty
// picture are not judged (brain teasers have no wrong taps).
//
// On level 1, for a player who has not done the tutorial, it opens the
// tutorial window and leads it step by step: the zoom demonstration, the
// first object, the clock (its own frame routine over `list_Sprite` entries
// 1 and 2 on `clock`), the tie onto the shirt. Those references are set in
// level 1's resource and used by nothing else.

#include <vector>

#include "engine/core/MulticastDelegate.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/finditems/PinchProcedure.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace glintora {

class ItemDrags;
class ItemInFind;
class ItemNeedFound;

class StrengThenContent : public engine::Component {
    ENGINE_COMPONENT(StrengThenContent)
public:
    engine::Handle<engine::GameObject> trsItemInFindGrid;
    engine::Handle<engine::GameObject> trsFindItemsGrid;
    engine::Handle<engine::ScrollRect> rectMask;
    engine::Handle<engine::RectTransform> _t;
    engine::Handle<ItemDrags> itemDrags;
    std::vector<engine::Handle<ItemInFind>> itemInFinds;
    std::vector<engine::Handle<ItemNeedFound>> itemNeedFounds;
    std::vector<int> needFoundIds;  // ascending; the level screens pick hints by its first entry
    std::vector<int> foundIds;      // in the order found
    bool isScare = true;            // pinching and two-finger panning on
    float MaxScale = 6;
    float MinScale = 1;
    // Level 1's scene data for the tutorial.
    std::vector<engine::Sprite> list_Sprite;
    engine::Handle<engine::RectTransform> clock;
    engine::Handle<engine::RectTransform> tie;
    engine::Handle<engine::RectTransform> shirt;
    engine::Handle<engine::Button> itemInFind2;
    // Raised when the tutorial's clock routine starts, so the level can count
    // the clock as tapped (its hint then no longer points at a clock that
    // takes no more taps).
    engine::MulticastDelegate<void()> onTutorialClock;

    void InitBgScale();
    void isScareTrue() { isScare = true; }
    void isScareFalse() { isScare = false; }
    // The tutorial's clock: frames 1 and 2 every 0.5 s; at 1.5 s object 1 unlocks.
    void ClockClick();
    // Ends the tutorial's drag demonstration.
    void EndDrag();
    void GuideBgDoScale();

    const PinchProcedure& pinch() const { return pinch_; }

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void MoveComplete(int i, bool isComplete);
    void OnBeginDrag(int id, engine::Vector3 pos);
    void Drag(int id, engine::Vector3 pos);
    void OnEndDrag(int id, engine::Vector3 pos);
    static bool OnLevelOne();

    PinchProcedure pinch_;
    bool subscribed_ = false;
};

}  // namespace glintora
