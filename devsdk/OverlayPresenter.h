#pragma once

// The stand-in SDK's visible side, drawn through the engine: a full-screen
// advert with a countdown and a close button (a rewarded one counts as
// watched only once the countdown has run out; the app-open one closes by
// itself), the purchase confirm dialog (product id, price, Buy / Cancel), a
// banner strip of the requested size, a short review notice, and the
// engine's vibration flash.
//
// Requests may come from any thread; they are queued and built on the main
// thread by an OverlayHost component, which attach() puts on a canvas of its
// own above everything else ("DevSdkOverlay"). The player's answers are
// reported from the main thread.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "devsdk/Presenter.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace devsdk {

class OverlayPresenter : public Presenter, public std::enable_shared_from_this<OverlayPresenter> {
public:
    static constexpr const char* kCanvasName = "DevSdkOverlay";
    static constexpr int kSortingOrder = 30000;

    struct Timing {
        float rewardedSeconds = 5;
        float interstitialSeconds = 3;
        float appOpenSeconds = 2;
        float noticeSeconds = 2.5f;
    };

    explicit OverlayPresenter(Timing timing) : timing_(timing) {}
    OverlayPresenter() : OverlayPresenter(Timing{}) {}

    // Creates the overlay canvas in `scene` (main thread). Requests made
    // before are shown from then on.
    void attach(engine::Scene& scene);

    void showAdvert(const AdvertRequest& request, AdvertDone done) override;
    void confirmPurchase(const PurchaseRequest& request, PurchaseDone done) override;
    void showBanner(const BannerRequest& request) override;
    void clearBanner() override;
    void showReviewNotice() override;
    void vibrate(const std::vector<std::int64_t>& pattern) override;

    // Main thread, once per frame (OverlayHost): applies queued requests,
    // runs the countdowns.
    void frame(float dt);

private:
    struct OpenAdvert {
        AdvertRequest request;
        AdvertDone done;
        float remaining = 0;
        engine::Handle<engine::GameObject> root;
    };
    struct OpenPurchase {
        PurchaseRequest request;
        PurchaseDone done;
        engine::Handle<engine::GameObject> root;
    };

    void post(std::function<void()> op);
    void openNextAdvert();
    void closeAdvert();
    void openNextPurchase();
    void answerPurchase(bool accepted);
    float advertSeconds(AdvertKind kind) const;

    Timing timing_;
    std::mutex mutex_;
    std::vector<std::function<void()>> queued_;  // guarded by mutex_

    // Main thread only.
    engine::Handle<engine::GameObject> canvas_;
    std::deque<OpenAdvert> adverts_;  // front is on screen
    std::deque<OpenPurchase> purchases_;
    engine::Handle<engine::GameObject> banner_;
    engine::Handle<engine::GameObject> notice_;
    float noticeRemaining_ = 0;
};

}  // namespace devsdk
