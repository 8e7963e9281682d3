#pragma once

// For tests and scripted play: adverts and purchase dialogs stay open until
// someone answers them, so a scenario decides when an advert closes or pays.
// With `Holds`, the attribution and login requests wait for an answer too
// (otherwise the SDK answers them itself). Review notices stay open until
// dismissed; banner and vibration requests are recorded. Thread-safe.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "devsdk/Presenter.h"

namespace devsdk {

class CommandPresenter : public Presenter {
public:
    struct Holds {
        bool attribution = false;
        bool login = false;
    };

    CommandPresenter() = default;
    explicit CommandPresenter(Holds holds) : holds_(holds) {}

    void showAdvert(const AdvertRequest& request, AdvertDone done) override;
    void confirmPurchase(const PurchaseRequest& request, PurchaseDone done) override;
    void showBanner(const BannerRequest& request) override;
    void clearBanner() override;
    void showReviewNotice() override;
    void vibrate(const std::vector<std::int64_t>& pattern) override;
    bool takeAttribution(AttributionDone done) override;
    bool takeLogin(LoginDone done) override;

    // The oldest open advert / purchase dialog, if any.
    std::optional<AdvertRequest> openAdvert() const;
    std::optional<PurchaseRequest> openPurchase() const;
    // Waits until an advert / dialog is open (or the timeout passes).
    bool waitForAdvert(std::chrono::milliseconds timeout) const;
    bool waitForPurchase(std::chrono::milliseconds timeout) const;

    // Answers the oldest open one (of that kind); false when none is open.
    bool finishAdvert(AdvertOutcome outcome);
    bool finishAdvert(AdvertKind kind, AdvertOutcome outcome);
    bool answerPurchase(bool accepted);
    // Held requests, oldest first; false when none is waiting. A login
    // answered without a uid fails.
    bool answerAttribution(bool organic);
    bool answerLogin(std::optional<std::string> uid);
    bool dismissReview();

    std::optional<BannerRequest> banner() const;
    // Review notices shown in all, and those not yet dismissed.
    int reviewNotices() const;
    int openReviews() const;
    std::vector<std::vector<std::int64_t>> vibrations() const;

private:
    struct OpenAdvert {
        AdvertRequest request;
        AdvertDone done;
    };
    struct OpenPurchase {
        PurchaseRequest request;
        PurchaseDone done;
    };

    const Holds holds_{};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<OpenAdvert> adverts_;
    std::deque<OpenPurchase> purchases_;
    std::deque<AttributionDone> attributions_;
    std::deque<LoginDone> logins_;
    std::optional<BannerRequest> banner_;
    int reviewNotices_ = 0;
    int openReviews_ = 0;
    std::vector<std::vector<std::int64_t>> vibrations_;
};

}  // namespace devsdk
