#pragma once

// Plays a find-items picture: the player pans (one finger, the viewport's
// scroll rect) and pinches (two fingers) the picture and taps its hidden
// objects; each object found flies to its entry in the to-find strip. The
// engine keeps the open level's found count and stars on UIManager, calls
// the wrong-tap and pass entry points of level control, points the hint
// overlay at the lowest-index object still to find, and runs the
// tutorial's zoom and its first steps.
//
// It sits on the screen's "Content" and needs, below it: "mask" (the
// viewport: ScrollRect and ItemDrags), "mask/BG" (the picture),
// "mask/BG/trsItemInFindGrid" (one ItemInFind per object) and
// "SrollRectFindItems/Viewport/trsFindItemsGrid" (one ItemNeedFound per
// object): object i is found into entry i.
//
// A tap on empty picture is judged at pointer up: a pan (the pointer moved
// since the drag began) or a pinch is no tap. A gesture that had two
// fingers down at any time is never judged until every finger is up, so
// lifting the last finger of a pinch is no wrong tap either. While the
// level is paused (a find or the wrong mark playing) the pinch is off too.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/finditems/PinchProcedure.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
struct PointerEventData;
}  // namespace engine

namespace glintora {

class ItemDrags;
class ItemInFind;
class ItemNeedFound;
class UIBase;

class FindItemsContent : public engine::Component {
    ENGINE_COMPONENT(FindItemsContent)
public:
    static constexpr float kStripMoveTime = 0.2f;
    static constexpr float kGuideScale = 3;
    static constexpr float kGuideZoomTime = 1;

    engine::Handle<engine::RectTransform> trsItemInFindGrid;
    engine::Handle<engine::RectTransform> trsFindItemsGrid;
    engine::Handle<engine::ScrollRect> rectMask;
    engine::Handle<engine::RectTransform> _t;
    engine::Handle<ItemDrags> itemDrags;
    std::vector<engine::Handle<ItemInFind>> itemInFinds;
    std::vector<engine::Handle<ItemNeedFound>> itemNeedFounds;
    std::vector<int> needFoundIds;
    std::vector<int> foundIds;
    engine::Handle<UIBase> uiLevelTips;
    float MaxScale = 6;
    float MinScale = 1;
    bool isScaleChange = false;
    engine::Vector3 lastPos;
    bool isDraged = false;

    // The hint: the overlay's spotlight on the lowest-index object not yet found.
    void ShowTips();
    // The tutorial's zoom (in to 3 and out, twice), then its second step.
    void GuideBgDoScale();
    // After the zoom: the tutorial's "find this" step on the icon of strip
    // entry 0, then its "tap it" step on object 0.
    void GuideShowFirst();

    // The picture relay's callbacks.
    void OnClick(engine::Vector3 pos);
    void OnPointerDown(engine::PointerEventData& event);
    void OnBeginDrag(int id, engine::Vector3 pos);
    void Drag(int id, engine::Vector3 pos);
    void OnEndDrag(int id, engine::Vector3 pos);

    // One frame of the pinch with panning.
    void CheckMovingForMobile();
    static engine::Vector2 ScreenToAnchorPosition(engine::Vector2 pos,
                                                  const engine::RectTransform& rT);

    const PinchProcedure& pinch() const { return pinch_; }
    // False when the layout was incomplete: the engine then plays nothing.
    bool Ready() const { return ready_; }

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void MoveComplete(int i, bool isComplete);
    void Started(int i);
    void Arrived(int i);
    bool LevelPaused() const;
    // How far the strip may move along x towards `wanted` (world units)
    // without leaving a gap at either end of its viewport.
    float StripShift(float wanted) const;

    PinchProcedure pinch_;
    bool ready_ = false;
    bool subscribed_ = false;
    // Two fingers were down since the first finger of this gesture.
    bool twoFingerGesture_ = false;
};

}  // namespace glintora
