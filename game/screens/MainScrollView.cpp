/*
 * Turns the card row by re-ordering its children: the content slides one cell, then OnContentMove
 * moves an end card to the other end and puts the content back at its resting x. Arrow presses go
 * through Turn, drags through onDrag and onEndDrag, and other scroll changes through
 * OnValueChange; these paths meet in OnContentMove. They share isOndrag as a lock and
 * initContentPos as the resting point distances are measured from, so PlaceAtRest must run before
 * a turn or a drag.
 */
#include "game/screens/MainScrollView.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/core/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"

namespace glintora {

using engine::GameObject;
using engine::Vector3;

namespace {

// Where the content rests with `count` cards: the centre card on the
// carousel's middle whatever the number of cards (a step is 536 units).
float RestX(std::size_t count) {
    // Each card more or less shifts the rest by half a step: five cards give 5 * 268 - 1340 = 0,
    // four give -268 and six give 268.
    return static_cast<float>(count) * 268.0f - 1340.0f;
}

}  // namespace

void MainScrollView::visitFields(engine::FieldVisitor& v) {
    ScrollRect::visitFields(v);
    v.field("btnLeft", btnLeft);
    v.field("btnRight", btnRight);
    v.field("cellWidth", cellWidth);
}

// Lists the cards in child order, which OnContentMove relies on when it takes the front or the
// back card. A button is looked up by path only where its prefab field was left unset.
void MainScrollView::awake() {
    scrollRect = this;
    contentRect = content;
    if (contentRect)
        for (std::size_t i = 0; i < contentRect->gameObject().childCount(); ++i)
            itemRects.emplace_back(&contentRect->gameObject().child(i).transform());
    if (!btnLeft)
        if (GameObject* o = gameObject().find("Viewport/btnLeft"))
            btnLeft = o->getComponent<engine::Button>();
    if (!btnRight)
        if (GameObject* o = gameObject().find("Viewport/btnRight"))
            btnRight = o->getComponent<engine::Button>();
}

void MainScrollView::start() {
    if (!contentRect)
        return;
    for (auto& card : itemRects) {
        card->setLocalScale(kSideScale);
        if (engine::Image* cover = Cover(card->gameObject()))
            cover->color.a = 1;
    }
    OnPlayerDataChange();
    // Runs from the back so that an erase does not shift the indexes still to visit; five cards
    // are checked from 4 down to 1. The first inactive card found leaves the row and is kept in
    // rectOrganicFade.
    for (std::size_t i = itemRects.size(); i-- > 1;) {
        GameObject& card = itemRects[i]->gameObject();
        if (card.activeSelf())
            continue;
        if (!rectOrganicFade) {
            card.setParent(gameObject().parent(), false);
            rectOrganicFade = &card.transform();
        }
        itemRects.erase(itemRects.begin() + static_cast<std::ptrdiff_t>(i));
    }
    PlaceAtRest();
    if (GameObject* centre = Card(middle - 1)) {
        centre->transform().setLocalScale(Vector3::one());
        if (engine::Image* cover = Cover(*centre))
            cover->color.a = 0;
        initMiddlePos = centre->transform().position();
    }
    onValueChanged.add(this, &MainScrollView::OnValueChange);
    EventManager::AddEvent(EventName::IsOrganic, this, &MainScrollView::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnPlayerDataChange, this,
                           &MainScrollView::OnPlayerDataChange);
    if (btnLeft)
        btnLeft->onClick.add(this, &MainScrollView::OnLeft);
    if (btnRight)
        btnRight->onClick.add(this, &MainScrollView::OnRight);
}

void MainScrollView::onDestroy() {
    EventManager::RemoveEvent(EventName::IsOrganic, this, &MainScrollView::OnPlayerDataChange);
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, this,
                              &MainScrollView::OnPlayerDataChange);
    ScrollRect::onDestroy();
}

engine::Image* MainScrollView::Cover(GameObject& card) {
    return card.childCount() ? card.child(0).getComponent<engine::Image>() : nullptr;
}

// Takes a 0-based child index while middle is 1-based: with middle at 3 the centre is Card(2), its
// right neighbour Card(3) and its left one Card(1). An index outside the row gives null, which
// callers must check.
GameObject* MainScrollView::Card(int index) const {
    if (!contentRect || index < 0 ||
        static_cast<std::size_t>(index) >= contentRect->gameObject().childCount())
        return nullptr;
    return &contentRect->gameObject().child(static_cast<std::size_t>(index));
}

// Uses contentRect unchecked, so callers test it first. itemRects must already be up to date,
// since its size decides the position.
void MainScrollView::PlaceAtRest() {
    Vector3 p = contentRect->localPosition();
    p.x = RestX(itemRects.size());
    contentRect->setLocalPosition(p);
    initContentPos = p;
}

void MainScrollView::OnPlayerDataChange() {
    if (!contentRect)
        return;
    GameObject& row = contentRect->gameObject();
    if (DataManager::Instance().playerData.isOrganic) {
        for (auto it = itemRects.begin(); it != itemRects.end(); ++it) {
            if (!*it || (*it)->gameObject().activeSelf())
                continue;
            (*it)->gameObject().setParent(gameObject().parent(), false);
            // The erase invalidates the iterator, so the loop must stop here; one call takes out
            // at most one card.
            itemRects.erase(it);
            break;
        }
    } else {
        itemRects.clear();
        for (std::size_t i = 0; i < row.childCount(); ++i) {
            row.child(i).setActive(true);
            itemRects.emplace_back(&row.child(i).transform());
        }
    }
    PlaceAtRest();
    middle = 3;
    RefrenshItemScale();
}

void MainScrollView::RefrenshItemScale() {
    if (!contentRect)
        return;
    GameObject& row = contentRect->gameObject();
    for (std::size_t i = 0; i < row.childCount(); ++i) {
        if (static_cast<int>(i) + 1 == middle)
            continue;
        row.child(i).transform().setLocalScale(kSideScale);
        if (engine::Image* cover = Cover(row.child(i)))
            cover->color.a = 1;
    }
    if (GameObject* centre = Card(middle - 1)) {
        centre->transform().setLocalScale(Vector3::one());
        if (engine::Image* cover = Cover(*centre))
            cover->color.a = 0;
        initMiddlePos = centre->transform().position();
    }
}

// Moving an end card shifts the others by one index and so changes the centre. With cards A B C D
// E and middle 3, C is the centre; isLeft gives B C D E A with D in the centre, the other way
// gives E A B C D with B. Covers are not touched here: Turn and onDrag fade them through Preview.
void MainScrollView::OnContentMove(bool isLeft) {
    if (!contentRect || itemRects.empty())
        return;
    GameObject& row = contentRect->gameObject();
    if (isLeft) {
        itemRects.front()->gameObject().setAsLastSibling();
        itemRects.clear();
        for (std::size_t i = 0; i < row.childCount(); ++i) {
            row.child(i).setActive(true);
            itemRects.emplace_back(&row.child(i).transform());
        }
    } else {
        auto last = itemRects.back();
        last->gameObject().setAsFirstSibling();
        itemRects.pop_back();
        itemRects.insert(itemRects.begin(), last);
    }
    for (std::size_t i = 0; i < row.childCount(); ++i)
        if (static_cast<int>(i) != middle - 1)
            row.child(i).transform().setLocalScale(kSideScale);
    if (GameObject* centre = Card(middle - 1)) {
        centre->transform().setLocalScale(Vector3::one());
        // The re-order has already brought the next card to the centre index, so the slide must be
        // undone in the same call; otherwise the turn would count twice.
        Vector3 p = contentRect->localPosition();
        p.x = initContentPos.x;
        contentRect->setLocalPosition(p);
        initMiddlePos = centre->transform().position();
    }
}

void MainScrollView::Preview(int incoming, float duration) {
    GameObject* next = Card(incoming);
    GameObject* centre = Card(middle - 1);
    if (!next || !centre)
        return;
    if (engine::Image* cover = Cover(*next))
        engine::UITweens::fade(*cover, 0, duration);
    if (engine::Image* cover = Cover(*centre))
        engine::UITweens::fade(*cover, 1, duration);
    engine::Tweens::scale(next->transform(), Vector3::one(), duration);
    engine::Tweens::scale(centre->transform(), kSideScale, duration);
}

void MainScrollView::Turn(bool towardsRight) {
    if (isOndrag || !contentRect)
        return;
    // Taken before the tween starts and released after the re-order, so an arrow press during the
    // half second is dropped, not queued.
    isOndrag = true;
    Preview(towardsRight ? middle : middle - 2, kTurnTime);
    // The tween may end after this component is gone, so the callback tests a handle instead of
    // using a raw pointer.
    engine::Handle<MainScrollView> self(this);
    // The content moves against the turn: from a rest of 0 with cellWidth 520, the right-hand card
    // comes in by sliding to -520.
    const float target = initContentPos.x + (towardsRight ? -cellWidth : cellWidth);
    engine::Tweens::localMoveX(*contentRect, target, kTurnTime).onComplete([self, towardsRight] {
        if (!self)
            return;
        self->OnContentMove(towardsRight);
        self->isOndrag = false;
    });
}

void MainScrollView::OnLeft() {
    Turn(false);
}
void MainScrollView::OnRight() {
    Turn(true);
}

Vector3 MainScrollView::PointerWorld(const engine::PointerEventData& event) const {
    const engine::Vector2 world = engine::Input::screenToWorld(event.position);
    return {world.x, world.y, 0};
}

void MainScrollView::onBeginDrag(engine::PointerEventData& event) {
    lastDragPos = PointerWorld(event);
}

void MainScrollView::onDrag(engine::PointerEventData& event) {
    if (!contentRect)
        return;
    isOndrag = true;
    const float x = contentRect->localPosition().x;
    // A drag longer than one cell turns the carousel on the way and goes on from rest. lastDragPos
    // keeps its old value, so the next event's step also covers this event's pointer movement.
    if (std::abs(x - initContentPos.x) >= cellWidth) {
        OnContentMove(x < initContentPos.x);
        return;
    }
    const Vector3 pointer = PointerWorld(event);
    Vector3 world = contentRect->position();
    world.x += pointer.x - lastDragPos.x;
    contentRect->setPosition(world);
    lastDragPos = pointer;
    const float moved = contentRect->localPosition().x;
    if (moved > initContentPos.x)
        Preview(middle - 2, kTurnTime);
    else if (moved < initContentPos.x)
        Preview(middle, kTurnTime);
}

void MainScrollView::onEndDrag(engine::PointerEventData&) {
    if (!contentRect)
        return;
    const float x = contentRect->localPosition().x;
    const float x0 = initContentPos.x;
    if (x == x0) {
        // Nothing moved: the carousel stays, but the arrows must work again.
        isOndrag = false;
        return;
    }
    if (std::abs(x - x0) >= cellWidth) {
        OnContentMove(x < x0);
        isOndrag = false;
        return;
    }
    // There is no minimum distance: with a rest of 0 and cellWidth 520, letting go at -30 still
    // slides on to -520 and turns to the right-hand card. isOndrag stays set until the slide ends,
    // which keeps the arrows out.
    engine::Handle<MainScrollView> self(this);
    const bool towardsRight = x < x0;
    engine::Tweens::localMoveX(*contentRect, towardsRight ? x0 - cellWidth : x0 + cellWidth,
                               kSnapTime)
        .onComplete([self, towardsRight] {
            if (!self)
                return;
            self->OnContentMove(towardsRight);
            self->isOndrag = false;
        });
}

// Handles scrolling outside a drag or a turn. Direction and distance must agree: with a rest of 0
// and cellWidth 520, a rising value.x turns to the right-hand card only once x is below -520.
void MainScrollView::OnValueChange(engine::Vector2 value) {
    if (isOndrag || !contentRect)
        return;
    const float x = contentRect->localPosition().x;
    if (value.x > lastVec2.x && x < initContentPos.x - cellWidth)
        OnContentMove(true);
    else if (value.x < lastVec2.x && x > initContentPos.x + cellWidth)
        OnContentMove(false);
    lastVec2 = value;
}

}  // namespace glintora
