/*
 * Maps each advert kind to a fixed name, with "?" for a value outside the enum.
 */
#include "devsdk/Presenter.h"

namespace devsdk {

const char* advertKindName(AdvertKind kind) {
    switch (kind) {
        case AdvertKind::Rewarded:
            return "rewarded";
        case AdvertKind::Interstitial:
            return "interstitial";
        case AdvertKind::AppOpen:
            return "app-open";
    }
    return "?";
}

}  // namespace devsdk
