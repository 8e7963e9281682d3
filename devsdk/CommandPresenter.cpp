/*
 * Holds the SDK's requests in queues until someone answers them by a call, instead of showing
 * anything on screen. Adverts, purchases, attributions and logins each wait with their callback in
 * a first-in, first-out queue; an answer removes an entry and runs its callback. Banners, review
 * notices and vibrations need no answer and are just recorded for reading back. One mutex guards
 * the queues and records, and callbacks run after it is released.
 */
#include "devsdk/CommandPresenter.h"

#include <algorithm>

namespace devsdk {

namespace {

// Adds a request under `mutex` and wakes whoever waits for one.
template <class T>
void hold(std::mutex& mutex, std::condition_variable& changed, std::deque<T>& queue, T request) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(request));
    }
    // Waiters for adverts and for purchases share this one condition variable, so all are woken;
    // waking just one could pick a waiter whose queue is still empty.
    changed.notify_all();
}

// Takes the oldest entry of `queue` under `mutex`, or nothing.
template <class T>
std::optional<T> takeOldest(std::mutex& mutex, std::deque<T>& queue) {
    std::lock_guard lock(mutex);
    if (queue.empty())
        return std::nullopt;
    // Moved out and removed under one lock, so two threads answering at once cannot both get the
    // same request.
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

}  // namespace

void CommandPresenter::showAdvert(const AdvertRequest& request, AdvertDone done) {
    hold(mutex_, changed_, adverts_, OpenAdvert{request, std::move(done)});
}

void CommandPresenter::confirmPurchase(const PurchaseRequest& request, PurchaseDone done) {
    hold(mutex_, changed_, purchases_, OpenPurchase{request, std::move(done)});
}

void CommandPresenter::showBanner(const BannerRequest& request) {
    std::lock_guard lock(mutex_);
    // There is one banner at a time: a new request replaces the last.
    banner_ = request;
}

void CommandPresenter::clearBanner() {
    std::lock_guard lock(mutex_);
    banner_.reset();
}

void CommandPresenter::showReviewNotice() {
    std::lock_guard lock(mutex_);
    // Two counters: this one only grows, while openReviews_ falls again on dismissal. After two
    // notices and one dismissal they read 2 and 1.
    ++reviewNotices_;
    ++openReviews_;
}

bool CommandPresenter::takeAttribution(AttributionDone done) {
    // When logins or attributions are not held, the callback is dropped unused and false tells the
    // caller so.
    if (holds_.attribution)
        hold(mutex_, changed_, attributions_, std::move(done));
    return holds_.attribution;
}

bool CommandPresenter::takeLogin(LoginDone done) {
    if (holds_.login)
        hold(mutex_, changed_, logins_, std::move(done));
    return holds_.login;
}

void CommandPresenter::vibrate(const std::vector<std::int64_t>& pattern) {
    std::lock_guard lock(mutex_);
    vibrations_.push_back(pattern);
}

std::optional<AdvertRequest> CommandPresenter::openAdvert() const {
    std::lock_guard lock(mutex_);
    if (adverts_.empty())
        return std::nullopt;
    // A copy of the oldest request, which stays queued until it is answered.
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
    // Returns true at once if an advert is already queued, and false if there is still none when
    // the timeout ends. The advert is not taken.
    return changed_.wait_for(lock, timeout, [this] { return !adverts_.empty(); });
}

bool CommandPresenter::waitForPurchase(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return !purchases_.empty(); });
}

// Each answer is given outside the lock: it posts to the SDK's worker.
bool CommandPresenter::finishAdvert(AdvertOutcome outcome) {
    auto open = takeOldest(mutex_, adverts_);
    if (!open)
        return false;
    open->done(outcome);
    return true;
}

bool CommandPresenter::finishAdvert(AdvertKind kind, AdvertOutcome outcome) {
    AdvertDone done;
    {
        std::lock_guard lock(mutex_);
        // Picks the oldest advert of this kind, even behind others: with kinds A, B, B queued,
        // finishing B removes the second entry and leaves A, B.
        auto it = std::find_if(adverts_.begin(), adverts_.end(),
                               [kind](const OpenAdvert& a) { return a.request.kind == kind; });
        if (it == adverts_.end())
            return false;
        // The callback is moved out before erase destroys the entry, then called below once the
        // lock is gone.
        done = std::move(it->done);
        adverts_.erase(it);
    }
    done(outcome);
    return true;
}

bool CommandPresenter::answerPurchase(bool accepted) {
    auto open = takeOldest(mutex_, purchases_);
    if (!open)
        return false;
    open->done(accepted);
    return true;
}

bool CommandPresenter::answerAttribution(bool organic) {
    auto done = takeOldest(mutex_, attributions_);
    if (!done)
        return false;
    (*done)(organic);
    return true;
}

bool CommandPresenter::answerLogin(std::optional<std::string> uid) {
    // An empty uid still counts as an answer: it is passed on to the callback, and the request is
    // used up.
    auto done = takeOldest(mutex_, logins_);
    if (!done)
        return false;
    (*done)(std::move(uid));
    return true;
}

bool CommandPresenter::dismissReview() {
    std::lock_guard lock(mutex_);
    // Keeps the count from going below zero when no notice is open.
    if (openReviews_ == 0)
        return false;
    --openReviews_;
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

int CommandPresenter::openReviews() const {
    std::lock_guard lock(mutex_);
    return openReviews_;
}

std::vector<std::vector<std::int64_t>> CommandPresenter::vibrations() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while further patterns are added.
    return vibrations_;
}

}  // namespace devsdk
