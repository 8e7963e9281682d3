#pragma once

// Headless: nothing is drawn and every question is answered at once with the
// configured answer (adverts watched or closed, purchases accepted or
// declined).

#include "devsdk/Presenter.h"

namespace devsdk {

class SkipPresenter : public Presenter {
public:
    SkipPresenter(bool watchAdverts, bool acceptPurchases)
        : watchAdverts_(watchAdverts), acceptPurchases_(acceptPurchases) {}

    void showAdvert(const AdvertRequest&, AdvertDone done) override {
        done(watchAdverts_ ? AdvertOutcome::Watched : AdvertOutcome::Closed);
    }
    void confirmPurchase(const PurchaseRequest&, PurchaseDone done) override {
        done(acceptPurchases_);
    }
    void showBanner(const BannerRequest&) override {}
    void clearBanner() override {}
    void showReviewNotice() override {}
    void vibrate(const std::vector<std::int64_t>&) override {}

private:
    bool watchAdverts_;
    bool acceptPurchases_;
};

}  // namespace devsdk
