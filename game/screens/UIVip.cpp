#include "game/screens/UIVip.h"

#include "engine/core/NumberText.h"
#include "game/core/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/PricingTable.h"
#include "game/screens/ScreenText.h"
#include "game/screens/StorePurchase.h"
#include "game/shell/UIManager.h"

namespace glintora {

namespace {

constexpr std::string_view kOwner = "UIVip";

}  // namespace

void UIVip::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/bgTitle/txtTitle", txtTitle)
             .Required("BG/btnClose", btnClose)
             .Required("BG/txtBecomeVip", txtBecomeVip)
             .Required("BG/btnBuy", btnBuy)
             .Required("BG/btnBuy/txtPrice", txtPrice)
             .Ok())
        return;
    if (const Class_PricingTable* row = PricingTable::list().Find(kProduct)) {
        classPricingTable = *row;
        txtPrice->text = "$" + engine::toDotNetString(row->Price);
    }
    btnClose->onClick.add(this, &UIVip::OnClose);
    btnBuy->onClick.add(this, &UIVip::OnBuy);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIVip::OnLanguageChange);
}

void UIVip::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIVip::OnLanguageChange);
    UIBase::onDestroy();
}

void UIVip::OnOpenUI() {
    OnLanguageChange();
    if (btnBuy)
        btnBuy->setInteractable(!DataManager::Instance().playerData.isVip);
}

void UIVip::OnLanguageChange() {
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    if (txtBecomeVip)
        txtBecomeVip->text = ScreenText::Get(kBecomeVipText, kOwner);
}

void UIVip::OnClose() {
    if (UIManager* manager = UIManager::Instance())
        manager->DestroyUI(this);
}

void UIVip::OnBuy() {
    // A VIP player has nothing left to buy here.
    if (classPricingTable && !DataManager::Instance().playerData.isVip)
        StorePurchase::Buy(*classPricingTable, StorePurchase::Kind::VipOffer);
}

}  // namespace glintora
