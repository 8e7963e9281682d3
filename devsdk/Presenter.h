#pragma once

// What the player sees of the stand-in SDK and how they answer it: adverts,
// the purchase dialog, the banner, the review notice and vibration. The SDK
// logic (Zorvelink) decides what to ask and what to tell the game; a
// presenter only shows and reports the player's answer. Presenters are asked
// on the thread that called the SDK (the game's main thread) and may answer
// from any thread, at once or later; the listener calls that follow always
// run on the SDK's worker thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devsdk {

enum class AdvertKind { Rewarded, Interstitial, AppOpen };

// Watched: shown to the end, then closed. Closed: closed before the end.
enum class AdvertOutcome { Watched, Closed };

struct AdvertRequest {
    AdvertKind kind;
    std::string eventKey;  // the placement key; empty for the app-open advert
};

struct PurchaseRequest {
    std::string productId;
    std::string price;  // from the settings; "?" when unknown
    std::string devOrderCode;
};

struct BannerRequest {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool isbottom = false;
    std::int32_t margin = 0;
    std::int32_t left = 0;
};

class Presenter {
public:
    using AdvertDone = std::function<void(AdvertOutcome)>;
    using PurchaseDone = std::function<void(bool accepted)>;
    using AttributionDone = std::function<void(bool organic)>;
    // The account id on success; nothing when the login failed.
    using LoginDone = std::function<void(std::optional<std::string> uid)>;

    virtual ~Presenter() = default;

    virtual void showAdvert(const AdvertRequest& request, AdvertDone done) = 0;
    virtual void confirmPurchase(const PurchaseRequest& request, PurchaseDone done) = 0;
    virtual void showBanner(const BannerRequest& request) = 0;
    virtual void clearBanner() = 0;
    virtual void showReviewNotice() = 0;
    virtual void vibrate(const std::vector<std::int64_t>& pattern) = 0;

    // Attribution and login are normally answered by the SDK itself, from
    // its settings (after the start delay) and with the guest account. A
    // presenter that lets someone choose the answer instead takes the
    // request and returns true; `done` may then be called from any thread.
    virtual bool takeAttribution(AttributionDone done) {
        (void)done;
        return false;
    }
    virtual bool takeLogin(LoginDone done) {
        (void)done;
        return false;
    }
};

const char* advertKindName(AdvertKind kind);

}  // namespace devsdk
