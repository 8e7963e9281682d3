/*
 * Shows a countdown from 3 that update advances by frame time, closing the window at 0, while
 * OnCloseUI resets it for the next opening.
 */
#include "game/screens/UIInterstitialAdsTip.h"

#include <string>

#include "engine/time/Time.h"

namespace glintora {

void UIInterstitialAdsTip::OnCreateUI() {
    UIBase::OnCreateUI();
    (void)Children().Required("txtTips", txtTips).Ok();
}

void UIInterstitialAdsTip::OnOpenUI() {
    ShowCount();
}

void UIInterstitialAdsTip::OnCloseUI() {
    cd = kSeconds;
    deltaTime = 0;
}

void UIInterstitialAdsTip::ShowCount() {
    if (txtTips)
        txtTips->text = "Interstitial Ads will display within " + std::to_string(cd) + "s";
}

void UIInterstitialAdsTip::update() {
    if (cd <= 0 || IsClosing())
        return;
    deltaTime += engine::Time::deltaTime();
    if (deltaTime < 1)
        return;
    // Subtracting keeps the surplus, so 1.02 leaves 0.02 and the seconds do not drift.
    deltaTime -= 1;
    cd -= 1;
    if (cd > 0)
        ShowCount();
    else
        DoCloseUI();
}

}  // namespace glintora
