/*
 * Draws the requests as engine UI and reports the player's answers. Each request method only posts
 * an operation to queued_ under mutex_; frame() runs the operations in order once attach() has
 * made the canvas, so the UI state stays on one thread. Adverts and purchases wait in two separate
 * queues whose front is on screen: a button, or the end of an app-open countdown, removes the
 * front, calls its done callback and opens the next. The banner and the notice have no queue: a
 * new one replaces the old.
 */
#include "devsdk/OverlayPresenter.h"

#include <cmath>
#include <string>

#include "devsdk/OverlayHost.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace devsdk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Banner sizes come in density-independent points; the design canvas is
// 1080 wide, a 360-point phone width.
constexpr float kCanvasUnitsPerPoint = 3;

GameObject& Panel(GameObject& parent, const char* name, Color color) {
    GameObject& o = parent.addChild(name);
    o.addComponent<engine::Image>().color = color;
    return o;
}

GameObject& Label(GameObject& parent, const char* name, std::string text, int size, Vector2 at,
                  Vector2 box) {
    GameObject& o = parent.addChild(name);
    auto& t = o.addComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = engine::TextAlign::MiddleCenter;
    t.color = Color::white();
    // Labels ignore presses, so one lying over a button lets the press reach the button.
    t.raycastTarget = false;
    o.transform().setSizeDelta(box);
    o.transform().setAnchoredPosition(at);
    return o;
}

GameObject& MakeButton(GameObject& parent, const char* name, std::string text, Color color,
                       Vector2 at, Vector2 size, engine::Delegate<void()> onClick) {
    GameObject& o = Panel(parent, name, color);
    o.transform().setSizeDelta(size);
    o.transform().setAnchoredPosition(at);
    o.addComponent<engine::Button>().onClick.add(std::move(onClick));
    Label(o, "txtLabel", std::move(text), 56, {0, 0}, size);
    return o;
}

// Does nothing if the root is gone, the path finds no child or the child has no Text.
void SetText(const engine::Handle<GameObject>& root, const char* path, std::string text) {
    if (!root)
        return;
    if (GameObject* o = root->find(path)) {
        if (auto* t = o->getComponent<engine::Text>())
            t->text = std::move(text);
    }
}

const char* Title(AdvertKind kind) {
    switch (kind) {
        case AdvertKind::Rewarded:
            return "Rewarded advert";
        case AdvertKind::Interstitial:
            return "Interstitial advert";
        case AdvertKind::AppOpen:
            return "App-open advert";
    }
    return "Advert";
}

}  // namespace

void OverlayPresenter::attach(engine::Scene& scene) {
    GameObject& canvas = scene.createObject(kCanvasName);
    canvas.addComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    canvas.addComponent<engine::CanvasScaler>();
    // The presenter must be owned by a shared_ptr by now, or this weak pointer is empty and the
    // host never calls frame(). Being weak, it doesn't make the scene keep the presenter alive.
    canvas.addComponent<OverlayHost>().presenter = weak_from_this();
    canvas_ = canvas;
}

void OverlayPresenter::post(std::function<void()> op) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(op));
}

void OverlayPresenter::showAdvert(const AdvertRequest& request, AdvertDone done) {
    post([this, request, done = std::move(done)]() mutable {
        adverts_.push_back({request, std::move(done), advertSeconds(request.kind), nullptr});
        // A size of 1 means that nothing was ahead of it, so it opens now; a later advert keeps
        // its full time until closeAdvert() gets to it.
        if (adverts_.size() == 1)
            openNextAdvert();
    });
}

void OverlayPresenter::confirmPurchase(const PurchaseRequest& request, PurchaseDone done) {
    post([this, request, done = std::move(done)]() mutable {
        purchases_.push_back({request, std::move(done), nullptr});
        if (purchases_.size() == 1)
            openNextPurchase();
    });
}

void OverlayPresenter::showBanner(const BannerRequest& request) {
    post([this, request] {
        if (banner_)
            GameObject::destroy(banner_.get());
        GameObject& b = Panel(*canvas_, "Banner", Color{0.16f, 0.2f, 0.3f, 0.95f});
        // At 3 units a point, a 320x50 banner becomes 960x150 units.
        const float w = static_cast<float>(request.width) * kCanvasUnitsPerPoint;
        const float h = static_cast<float>(request.height) * kCanvasUnitsPerPoint;
        const float margin = static_cast<float>(request.margin) * kCanvasUnitsPerPoint;
        const float left = static_cast<float>(request.left) * kCanvasUnitsPerPoint;
        auto& t = b.transform();
        // Anchor and pivot share the chosen edge, so a positive margin pushes inward: 10 points
        // give y 30 at the bottom and -30 at the top. The left value shifts the strip from the
        // centre.
        const float edge = request.isbottom ? 0.0f : 1.0f;
        t.setAnchors({0.5f, edge}, {0.5f, edge});
        t.setPivot({0.5f, edge});
        t.setSizeDelta({w, h});
        t.setAnchoredPosition({left, request.isbottom ? margin : -margin});
        Label(
            b, "txtBanner",
            "Banner advert " + std::to_string(request.width) + "x" + std::to_string(request.height),
            40, {0, 0}, {w, h});
        banner_ = b;
        // Adverts and dialogs stay above the banner.
        for (auto* o : {adverts_.empty() ? nullptr : adverts_.front().root.get(),
                        purchases_.empty() ? nullptr : purchases_.front().root.get()}) {
            // The purchase comes second in the list, so it ends up above an open advert.
            if (o)
                o->setAsLastSibling();
        }
    });
}

void OverlayPresenter::clearBanner() {
    post([this] {
        if (banner_)
            GameObject::destroy(banner_.get());
        banner_ = nullptr;
    });
}

void OverlayPresenter::showReviewNotice() {
    post([this] {
        if (notice_)
            GameObject::destroy(notice_.get());
        GameObject& n = Panel(*canvas_, "ReviewNotice", Color{0.1f, 0.35f, 0.2f, 0.95f});
        n.transform().setSizeDelta({900, 260});
        n.transform().setAnchoredPosition({0, -500});
        Label(n, "txtNotice", "Store review requested: the rating dialog opens here on a phone", 44,
              {0, 0}, {840, 220});
        notice_ = n;
        noticeRemaining_ = timing_.noticeSeconds;
    });
}

// The pattern is not used: each request makes one engine vibrate call.
void OverlayPresenter::vibrate(const std::vector<std::int64_t>&) {
    post([] { engine::Device::vibrate(); });
}

float OverlayPresenter::advertSeconds(AdvertKind kind) const {
    switch (kind) {
        case AdvertKind::Rewarded:
            return timing_.rewardedSeconds;
        case AdvertKind::Interstitial:
            return timing_.interstitialSeconds;
        case AdvertKind::AppOpen:
            return timing_.appOpenSeconds;
    }
    // A kind outside the enum gets 0 seconds, which closeAdvert() counts as watched.
    return 0;
}

// Builds the screen for the front advert. Setting its root at the end is what lets frame() start
// the countdown.
void OverlayPresenter::openNextAdvert() {
    if (adverts_.empty() || !canvas_)
        return;
    OpenAdvert& a = adverts_.front();
    GameObject& root = Panel(*canvas_, "Advert", Color{0.04f, 0.04f, 0.08f, 0.96f});
    root.transform().stretchToParent();
    Label(root, "txtTitle", Title(a.request.kind), 72, {0, 300}, {1000, 120});
    Label(root, "txtKey", a.request.eventKey, 44, {0, 180}, {1000, 80});
    Label(root, "txtCountdown", "", 64, {0, -40}, {1000, 120});
    GameObject& close = MakeButton(root, "btnClose", "Close", Color{0.75f, 0.2f, 0.2f, 1}, {0, 0},
                                   {260, 120}, [self = weak_from_this()] {
                                       // The button holds a weak pointer, so a press after the
                                       // presenter is gone does nothing.
                                       if (auto p = self.lock())
                                           p->closeAdvert();
                                   });
    // Moves the button from the centre to the top right: its own top right corner sits 40 units in
    // and 60 down.
    close.transform().setAnchors({1, 1}, {1, 1});
    close.transform().setPivot({1, 1});
    close.transform().setAnchoredPosition({-40, -60});
    root.setAsLastSibling();
    a.root = root;
}

void OverlayPresenter::closeAdvert() {
    if (adverts_.empty())
        return;
    // Taken out of the queue before done runs, so the callback meets a queue without this advert;
    // a request it makes is only posted and waits for frame().
    OpenAdvert a = std::move(adverts_.front());
    adverts_.pop_front();
    if (a.root)
        GameObject::destroy(a.root.get());
    // With 0.5 seconds left this reports Closed; at 0, where frame() stops the countdown, Watched.
    a.done(a.remaining <= 0 ? AdvertOutcome::Watched : AdvertOutcome::Closed);
    openNextAdvert();
}

void OverlayPresenter::openNextPurchase() {
    if (purchases_.empty() || !canvas_)
        return;
    OpenPurchase& p = purchases_.front();
    GameObject& root = Panel(*canvas_, "Purchase", Color{0, 0, 0, 0.6f});
    root.transform().stretchToParent();
    GameObject& panel = Panel(root, "Panel", Color{0.95f, 0.95f, 0.97f, 1});
    panel.transform().setSizeDelta({900, 700});
    // Label draws in white, which would hardly show on this pale panel, so the three texts get
    // darker colours of their own.
    Label(panel, "txtTitle", "Confirm purchase", 64, {0, 230}, {860, 100})
        .getComponent<engine::Text>()
        ->color = Color{0.1f, 0.1f, 0.15f, 1};
    Label(panel, "txtProduct", p.request.productId, 52, {0, 100}, {860, 90})
        .getComponent<engine::Text>()
        ->color = Color{0.1f, 0.1f, 0.15f, 1};
    Label(panel, "txtPrice", p.request.price, 72, {0, -20}, {860, 110})
        .getComponent<engine::Text>()
        ->color = Color{0.1f, 0.45f, 0.2f, 1};
    MakeButton(panel, "btnCancel", "Cancel", Color{0.55f, 0.55f, 0.6f, 1}, {-210, -230}, {340, 130},
               [self = weak_from_this()] {
                   if (auto p = self.lock())
                       p->answerPurchase(false);
               });
    MakeButton(panel, "btnBuy", "Buy", Color{0.15f, 0.55f, 0.25f, 1}, {210, -230}, {340, 130},
               [self = weak_from_this()] {
                   if (auto p = self.lock())
                       p->answerPurchase(true);
               });
    root.setAsLastSibling();
    p.root = root;
}

// Answers the front dialog, the one on screen, and reports through its done before the next one
// opens.
void OverlayPresenter::answerPurchase(bool accepted) {
    if (purchases_.empty())
        return;
    OpenPurchase p = std::move(purchases_.front());
    purchases_.pop_front();
    if (p.root)
        GameObject::destroy(p.root.get());
    p.done(accepted);
    openNextPurchase();
}

void OverlayPresenter::frame(float dt) {
    // Before attach() nothing is taken from the queue, so early requests are kept in order.
    if (!canvas_)
        return;
    std::vector<std::function<void()>> ops;
    {
        std::lock_guard lock(mutex_);
        // The swap keeps the lock short: post() on another thread doesn't wait for UI building,
        // and an operation posted during the run goes to the emptied queue for the next frame.
        ops.swap(queued_);
    }
    for (auto& op : ops)
        op();

    if (!adverts_.empty() && adverts_.front().root) {
        OpenAdvert& a = adverts_.front();
        // Only the front advert counts down, and one opened by an operation above already loses
        // this frame's dt. Rounding up shows 5 at 4.2 seconds left, and 1 until the time is really
        // over.
        a.remaining = std::max(0.0f, a.remaining - dt);
        const int seconds = static_cast<int>(std::ceil(a.remaining));
        std::string text;
        if (a.request.kind == AdvertKind::Rewarded) {
            text = a.remaining > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
        } else {
            text = a.remaining > 0 ? std::to_string(seconds) : "";
        }
        SetText(a.root, "txtCountdown", text);
        // closeAdvert() removes the element that a refers to, so a must not be used after this
        // call.
        if (a.request.kind == AdvertKind::AppOpen && a.remaining <= 0)
            closeAdvert();
    }
    if (notice_) {
        noticeRemaining_ -= dt;
        if (noticeRemaining_ <= 0) {
            GameObject::destroy(notice_.get());
            notice_ = nullptr;
        }
    }
}

}  // namespace devsdk
