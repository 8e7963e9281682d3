#include "devsdk/CommandPresenter.h"

namespace devsdk {

void CommandPresenter::showAdvert(const AdvertRequest& request, AdvertDone done) {
    {
        std::lock_guard lock(mutex_);
        adverts_.push_back({request, std::move(done)});
    }
    changed_.notify_all();
}

void CommandPresenter::confirmPurchase(const PurchaseRequest& request, PurchaseDone done) {
    {
        std::lock_guard lock(mutex_);
        purchases_.push_back({request, std::move(done)});
    }
    changed_.notify_all();
}

void CommandPresenter::showBanner(const BannerRequest& request) {
    std::lock_guard lock(mutex_);
    banner_ = request;
}

void CommandPresenter::clearBanner() {
    std::lock_guard lock(mutex_);
    banner_.reset();
}

void CommandPresenter::showReviewNotice() {
    std::lock_guard lock(mutex_);
    ++reviewNotices_;
}

void CommandPresenter::vibrate(const std::vector<std::int64_t>& pattern) {
    std::lock_guard lock(mutex_);
    vibrations_.push_back(pattern);
}

std::optional<AdvertRequest> CommandPresenter::openAdvert() const {
    std::lock_guard lock(mutex_);
    if (adverts_.empty())
        return std::nullopt;
    return adverts_.front().request;
}

std::optional<PurchaseRequest> CommandPresenter::openPurchase() const {
    std::lock_guard lock(mutex_);
    if (purchases_.empty())
        return std::nullopt;
    return purchases_.front().request;
}

bool CommandPresenter::waitForAdvert(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return !adverts_.empty(); });
}

bool CommandPresenter::waitForPurchase(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return !purchases_.empty(); });
}

bool CommandPresenter::finishAdvert(AdvertOutcome outcome) {
    AdvertDone done;
    {
        std::lock_guard lock(mutex_);
        if (adverts_.empty())
            return false;
        done = std::move(adverts_.front().done);
        adverts_.pop_front();
    }
    done(outcome);  // outside the lock: it posts to the SDK's worker
    return true;
}

bool CommandPresenter::answerPurchase(bool accepted) {
    PurchaseDone done;
    {
        std::lock_guard lock(mutex_);
        if (purchases_.empty())
            return false;
        done = std::move(purchases_.front().done);
        purchases_.pop_front();
    }
    done(accepted);
    return true;
}

std::optional<BannerRequest> CommandPresenter::banner() const {
    std::lock_guard lock(mutex_);
    return banner_;
}

int CommandPresenter::reviewNotices() const {
    std::lock_guard lock(mutex_);
    return reviewNotices_;
}

std::vector<std::vector<std::int64_t>> CommandPresenter::vibrations() const {
    std::lock_guard lock(mutex_);
    return vibrations_;
}

}  // namespace devsdk
