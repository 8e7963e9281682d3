/*
 * Runs an advert against two timers and continues the flow once. Show creates a shared attempt
 * that the close listener and both timers hold, so its flag outlives whichever ends first.
 * Complete checks and sets that flag, closes the notice and calls the continuation.
 */
#include "game/screens/InterstitialAttempt.h"

#include "game/core/EventManager.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {
constexpr std::string_view kOwner = "InterstitialAttempt";
}

void InterstitialAttempt::Complete() {
    if (isDelayComplete)
        return;
    // Set before the callback runs, so a callback that leads back here cannot continue twice.
    isDelayComplete = true;
    if (UIManager* manager = UIManager::Instance())
        manager->CloseUI(UIName::UIInterstitialAdsTip, false);
    if (callback)
        callback();
}

void InterstitialAttempt::Show(engine::Transform& timers, const std::string& key,
                               std::function<void()> closed, std::function<void()> leave) {
    auto attempt = std::make_shared<InterstitialAttempt>();
    attempt->callback = std::move(leave);
    ScreenText::PauseMusic();
    // The close report may come on the SDK's thread; its effects wait for
    // the main thread, where the completion flag lives.
    auto listener = ZorvelSDK::OnIntersListener::Create([attempt, closed] {
        EventManager::Dispatch([attempt, closed] {
            ScreenText::ResumeMusic();
            if (closed)
                closed();
            // Comes after `closed`, so when the advert beats the fallback, `leave` sees what
            // `closed` changed. After a fallback this call does nothing.
            attempt->Complete();
        });
    });
    ScreenText::Report(ZorvelSDK::ZorvelApp::ShowInterstitialAd(key, listener), kOwner);
    TweenExt::DoDelay(timers, kNoticeDelay).onComplete([attempt] {
        if (attempt->isDelayComplete)
            return;
        if (UIManager* manager = UIManager::Instance())
            ScreenText::Report(manager->OpenUI(UIName::UIInterstitialAdsTip, true), kOwner);
    });
    TweenExt::DoDelay(timers, kFallbackDelay).onComplete([attempt] { attempt->Complete(); });
}

}  // namespace glintora
