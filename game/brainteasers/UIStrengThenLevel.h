#pragma once

// What every brain-teaser level screen shares, UIStrengThenLevel<N> being
// one of these: the lookups ("Content" with its frame, the picture
// "Content/mask/BG" and its home position, the hint hand
// "Content/mask/BG/tipsHand"), the hint machinery, the view reset and the
// end of the finale.
//
// Hints: a bought hint (FindItemsTips) looks at the lowest-index object not
// yet found. Object 0, or an object whose unlocking action is done, gets the
// hint overlay (getTarget); otherwise the level's hint step for that object
// shows the action: a blinking hand on the thing to tap (PointAni) or a hand
// that drags from the thing to its target, again and again (MoveAni). The
// hint stays bought (isTips) until the overlay has been shown, so when the
// action completes the level calls the step again and the overlay follows.
// Any interaction stops the hand first (CancelTips) and keeps the hint.
//
// A level's pointer relays (the things it lets the player tap or drag) are
// `list_ItemDrag` on the resource, indexed by the level's own ids; the level
// checks them once with RequireDrags when it is created and wires them with
// WireTap and WireDrag in start (after this base's start). It plays its
// finale in AllFound and ends it with Pass().

#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/time/Routines.h"
#include "engine/time/Tween.h"
#include "game/finditems/ItemDrags.h"
#include "game/shell/UIBase.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace glintora {

class StrengThenContent;

class UIStrengThenLevel : public UIBase {
    ENGINE_COMPONENT(UIStrengThenLevel)
public:
    engine::Handle<StrengThenContent> strengThenContent;
    engine::Handle<engine::RectTransform> bg;
    engine::Vector3 initPos;
    engine::Handle<engine::RectTransform> tipsHand;
    engine::Handle<engine::Image> tipsHandImage;
    engine::Handle<UIBase> uiLevelTips;
    std::vector<engine::Sprite> list_Sprite;               // the level's frame-by-frame pictures
    std::vector<engine::Handle<ItemDrags>> list_ItemDrag;  // the level's relays, by its ids
    bool isTips = false;  // a hint is bought and not yet shown on its object
    float delay = 0.5f;   // the first drag demonstration's wait

    void OnCreateUI() override;

    void ShowTips();
    virtual void AllFound() {}
    void CancelTips();
    void getTarget();
    void PointAni(engine::Vector3 pos);
    void MoveAni(engine::Vector3 pos1, engine::Vector3 pos2);
    // The picture back at scale 1 and at its first place.
    void ViewReset();

    // The lowest-index object not yet found, -1 when all are.
    int NextToFind() const;
    bool IsFadeRunning() const;

    void visitFields(engine::FieldVisitor& v) override;

protected:
    // Whether list_ItemDrag holds `count` relays, `names` naming each in
    // order (what a level designer sees). When one is missing: one error
    // line naming the level and every missing entry, and false; the level
    // then wires none of them (DragsReady).
    bool RequireDrags(std::size_t count, std::initializer_list<std::string_view> names);
    bool DragsReady() const { return dragsReady_; }
    // Relay `id` of list_ItemDrag (its transform, its hit image), null when
    // there is none.
    ItemDrags* Relay(int id) const;
    engine::RectTransform* RelayTransform(int id) const;
    // The start of a drag of relay `id`: the hand stops; unless the level
    // has passed, the object comes to the front and `from` keeps where it
    // was picked up, for putting it back. Its transform, or null when the
    // drag is ignored.
    engine::RectTransform* PickUpRelay(int id, bool passed, engine::Vector3& from);
    engine::Image* RelayImage(int id) const;
    // Relay `id` calls `onTap` with the tap's world position.
    template <class Level>
    void WireTap(int id, void (Level::*onTap)(engine::Vector3)) {
        if (ItemDrags* relay = Relay(id))
            relay->SetClick({static_cast<Level*>(this), onTap});
    }
    // Relay `id` is dragged: `begin` when the drag starts, `end` at its
    // release, `move` (when given) at each step.
    template <class Level>
    void WireDrag(int id, void (Level::*begin)(int), void (Level::*end)(int, engine::Vector3),
                  void (Level::*move)(int, ItemDrags::PointerEvent) = nullptr) {
        ItemDrags* relay = Relay(id);
        if (!relay)
            return;
        Level* level = static_cast<Level*>(this);
        relay->SetData(id, {level, begin}, {level, end});
        if (move)
            relay->SetDrag(id, {level, move});
    }
    void start() override;
    void onDestroy() override;

    // The hint step of object `index` (never 0); the level's table.
    virtual void HintStep(int index);

    // Shows list_Sprite[index] on `image` at its native size.
    void ShowFrame(engine::Image* image, std::size_t index) const;
    // Stops the hand's tweens and its blinking, leaving it where it is.
    void StopHand();
    // The frame's pinch switch.
    void Pinch(bool on);
    // An object locked in the scene data becomes findable.
    static void Unlock(engine::Button* item);
    static void SetTouchable(engine::Button* item, bool touchable);
    // Whether `a` lies within `x` and `y` world units of `b` on both axes.
    static bool Within(engine::Vector3 a, engine::Vector3 b, float x, float y);
    // The end of every finale: three stars and the pass.
    void Pass();

private:
    void Fade();
    void FadeLoop();

    engine::TweenHandle hintTimer_;
    engine::Routines::Id fadeRoutine_ = -1;
    bool subscribed_ = false;
    bool dragsReady_ = false;
};

}  // namespace glintora
