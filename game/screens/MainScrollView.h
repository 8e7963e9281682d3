#pragma once

// The home window's mode carousel: a horizontal row of cards with one card
// centred at full size and the others shrunk and dimmed under their cover
// (each card's first child, an image). It turns one card at a time by a
// swipe or by the two arrows, and re-orders the cards after every turn so
// the centre stays at child `middle` and the content at rest.
//
// The engine's dragging is replaced entirely: a drag moves the content by
// the pointer's world x and always ends in a whole turn in its direction.
//
// A card the resource keeps inactive is taken out of the carousel for
// organic players and shown to everyone else.
//
// Prefab fields: the ScrollRect settings (`content` is the row of cards),
// "btnLeft", "btnRight" (default "Viewport/btnLeft", "Viewport/btnRight"),
// "cellWidth".

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace glintora {

class MainScrollView : public engine::ScrollRect {
    ENGINE_COMPONENT(MainScrollView)
public:
    static constexpr engine::Vector3 kSideScale{0.7f, 0.7f, 0};
    // The cover's tint (171, 168, 168 of 255); its alpha dims a side card.
    static constexpr float kCoverGrey[3] = {0.67058825f, 0.65882355f, 0.65882355f};
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kSnapTime = 0.2f;

    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::RectTransform> contentRect;
    std::vector<engine::Handle<engine::RectTransform>> itemRects;
    engine::Handle<engine::RectTransform> rectOrganicFade;
    engine::Vector3 initContentPos;
    engine::Handle<engine::Button> btnLeft;
    engine::Handle<engine::Button> btnRight;
    float cellWidth = 520;
    engine::Vector3 initMiddlePos;
    // 1-based index of the centre card among the content's children.
    int middle = 3;
    engine::Vector2 lastVec2;
    // A drag or a turn is running: arrows and scroll changes are ignored.
    bool isOndrag = false;
    engine::Vector3 lastDragPos;

    void OnPlayerDataChange();
    void OnShowOrganicFade() { OnPlayerDataChange(); }
    void RefrenshItemScale();
    // The carousel has turned (isLeft: towards the right-hand card):
    // re-orders the cards so the centre is child `middle` again.
    void OnContentMove(bool isLeft);
    void OnLeft();
    void OnRight();
    void OnValueChange(engine::Vector2 value);

    void onBeginDrag(engine::PointerEventData& event) override;
    void onDrag(engine::PointerEventData& event) override;
    void onEndDrag(engine::PointerEventData& event) override;

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    static engine::Image* Cover(engine::GameObject& card);
    engine::GameObject* Card(int index) const;
    // The resting x of the content for the current number of cards.
    void PlaceAtRest();
    // The turn preview / animation: card `incoming` grows and clears, the
    // centre shrinks and dims.
    void Preview(int incoming, float duration);
    void Turn(bool towardsRight);
    engine::Vector3 PointerWorld(const engine::PointerEventData& event) const;
};

}  // namespace glintora
