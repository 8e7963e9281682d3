/*
 * Sells the priced products and gives a free hint for an advert. Creation binds the widgets and
 * deals the hint-pack products out to the grid; each opening copies the three VIP products from
 * the pricing table, then fills in names, prices and counts. Purchases of those three go through
 * BuyCommodity to StorePurchase. Changes to the player record come back as an event, on which the
 * window refreshes the hint count, locks or unlocks the VIP buttons and saves the record.
 */
#include "game/screens/UIShop.h"

#include "engine/core/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/PricingTable.h"
#include "game/core/Tool.h"
#include "game/screens/ScreenText.h"
#include "game/screens/StorePurchase.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"

namespace glintora {

using ZorvelSDK::ZorvelApp;

namespace {

constexpr std::string_view kOwner = "UIShop";

// Hands back a copy, so the products kept by the window do not point into the table. An unknown id
// gives an empty value, which the callers show as blank text and refuse to buy.
std::optional<Class_PricingTable> Row(double id) {
    const Class_PricingTable* row = PricingTable::list().Find(id);
    if (!row)
        return std::nullopt;
    return *row;
}

void Set(engine::Text* text, const std::string& value) {
    if (text)
        text->text = value;
}

// The free hint: the advert's reward, on the main thread.
void GrantFreeHint() {
    // Uses no window member, so the hint is granted even if the shop has been closed or destroyed
    // while the advert ran.
    ScreenText::ResumeMusic();
    DataManager::Instance().playerData.TipsNum += 1;
    // While the shop exists, this event also reaches its OnPlayerDataChange, which shows the new
    // count and writes the record.
    ScreenText::Report(EventManager::DispatchEvent(EventName::OnPlayerDataChange), kOwner);
}

}  // namespace

void UIShop::OnCreateUI() {
    UIBase::OnCreateUI();
    const std::string g = "BG/Scroll View/Viewport/trsGrid";
    const auto at = [&](std::string_view rest) { return g + std::string(rest); };
    if (!Children()
             .Required("BG/Top/btnReturn", btnReturn)
             .Required("BG/Top/txtTitle", txtTitle)
             .Required("BG/Top/bgTips/txtTips", txtTips)
             .Required(g, trsGrid)
             .Required(at("/trsVip"), trsVip)
             .Required(at("/trsVip/bgCoolDiscount/txtCoolDiscount"), txtCoolDiscount)
             .Required(at("/trsVip/bgCoolDiscount/ImgLight/txtCoolTipsNum"), txtCoolTipsNum)
             .Required(at("/trsVip/bgCoolDiscount/ImgNoAds/txtCoolRemoveAds"), txtCoolRemoveAds)
             .Required(at("/trsVip/bgCoolDiscount/btnCoolDiscount"), btnCoolDiscount)
             .Required(at("/trsVip/bgCoolDiscount/btnCoolDiscount/txtCoolDiscountCost"),
                       txtCoolDiscountCost)
             .Required(at("/trsVip/bgBestChoice/txtBestChoice"), txtBestChoice)
             .Required(at("/trsVip/bgBestChoice/ImgLight/txtBestTipsNum"), txtBestTipsNum)
             .Required(at("/trsVip/bgBestChoice/ImgNoAds/txtBestRemoveAds"), txtBestRemoveAds)
             .Required(at("/trsVip/bgBestChoice/btnBestDiscount"), btnBestDiscount)
             .Required(at("/trsVip/bgBestChoice/btnBestDiscount/txtBestDiscountCost"),
                       txtBestDiscountCost)
             .Required(at("/trsItemGrid"), trsItemGrid)
             .Required(at("/trsItemGrid/trsBrainCoinAd"), trsBrainCoinAd)
             .Required(at("/trsItemGrid/trsBrainCoinAd/txtNum"), txtNum)
             .Required(at("/trsItemGrid/trsBrainCoinAd/btnAd"), btnAd)
             .Required(at("/trsItemGrid/trsNoads"), trsNoads)
             .Required(at("/trsItemGrid/trsNoads/txtNoads"), txtNoads)
             .Required(at("/trsItemGrid/trsNoads/btnNoads"), btnNoads)
             .Required(at("/trsItemGrid/trsNoads/btnNoads/txtNoadsCost"), txtNoadsCost)
             .Required(at("/trsItemGrid/trsRestore"), trsRestore)
             .Required(at("/trsItemGrid/trsRestore/btnRestore"), btnRestore)
             .Required(at("/trsItemGrid/trsRestore/btnRestore/txtRestore"), txtRestore)
             .Ok())
        return;
    btnReturn->onClick.add(this, &UIShop::OnReturn);
    btnCoolDiscount->onClick.add(this, &UIShop::OnCoolDiscount);
    btnBestDiscount->onClick.add(this, &UIShop::OnBestDiscount);
    btnNoads->onClick.add(this, &UIShop::OnNoads);
    btnAd->onClick.add(this, &UIShop::OnAd);
    // Restoring earlier purchases is not offered.
    trsRestore->gameObject().setActive(false);
    engine::GameObject& grid = trsItemGrid->gameObject();
    // The first two children are passed over. The others count only if they carry an
    // ItemBrainCoin, and their order in the grid decides which product each one gets.
    for (std::size_t i = 2; i < grid.childCount(); ++i) {
        if (auto* pack = grid.child(i).getComponent<ItemBrainCoin>())
            itemBrainCoins.emplace_back(pack);
    }
    // Products up to kBestChoice have their own places in the window; the later ones take the
    // packs in table order. With three packs and four such products, the fourth is logged and the
    // loop ends. With fewer products than packs, the remaining packs are not given any data.
    std::size_t next = 0;
    for (const auto& [id, row] : PricingTable::list()) {
        if (id <= kBestChoice)
            continue;
        if (next >= itemBrainCoins.size()) {
            engine::Log::error("UIShop: no hint pack left for product " +
                               engine::toDotNetString(id));
            break;
        }
        if (ItemBrainCoin* pack = itemBrainCoins[next++].get())
            pack->SetData(row);
    }
    // Registered for the life of the window rather than for each opening, so the shop also reacts,
    // and saves, while it is closed. onDestroy takes both handlers off again.
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIShop::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIShop::OnLanguageChange);
}

void UIShop::onDestroy() {
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &UIShop::OnPlayerDataChange);
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIShop::OnLanguageChange);
    UIBase::onDestroy();
}

void UIShop::OnOpenUI() {
    // The three rows must be loaded before OnLanguageChange runs, since it takes the product names
    // from them.
    removeAds = Row(kRemoveAds);
    coolDiscount = Row(kCoolDiscount);
    bestChoice = Row(kBestChoice);
    OnPlayerDataChange();
    OnLanguageChange();
    // A price of 4.99 reads "$ 4.99" and a reward of 50 reads "X50"; a missing row leaves the
    // label empty.
    const auto price = [](const std::optional<Class_PricingTable>& row) {
        return row ? "$ " + engine::toDotNetString(row->Price) : std::string();
    };
    const auto count = [](const std::optional<Class_PricingTable>& row) {
        return row ? "X" + engine::toDotNetString(row->Rewards) : std::string();
    };
    Set(txtCoolTipsNum.get(), count(coolDiscount));
    Set(txtBestTipsNum.get(), count(bestChoice));
    Set(txtCoolDiscountCost.get(), price(coolDiscount));
    Set(txtBestDiscountCost.get(), price(bestChoice));
    Set(txtNoadsCost.get(), price(removeAds));
    // Fixed text that has to match the single hint added in GrantFreeHint.
    Set(txtNum.get(), "X1");
    ScreenText::Report(ZorvelApp::CustomEvent("OpenTopUPUI", engine::Application::version()),
                       kOwner);
}

void UIShop::OnLanguageChange() {
    // Name_EN is used as a text id for ScreenText, not as the words themselves, so the names
    // follow the chosen language.
    const auto name = [](const std::optional<Class_PricingTable>& row) {
        return row ? ScreenText::Get(row->Name_EN, kOwner) : std::string();
    };
    Set(txtTitle.get(), ScreenText::Get(kTitleText, kOwner));
    Set(txtNoads.get(), name(removeAds));
    Set(txtCoolDiscount.get(), name(coolDiscount));
    Set(txtBestChoice.get(), name(bestChoice));
    Set(txtCoolRemoveAds.get(), ScreenText::Get(kRemoveAdsText, kOwner));
    Set(txtBestRemoveAds.get(), ScreenText::Get(kRemoveAdsText, kOwner));
    Set(txtRestore.get(), ScreenText::Get(kRestoreText, kOwner));
}

// Runs on opening as well as on the event, so each of these writes the whole record to disk, not
// only a purchase.
void UIShop::OnPlayerDataChange() {
    PlayerData& record = DataManager::Instance().playerData;
    Set(txtTips.get(), engine::toDotNetString(record.TipsNum));
    // VIP locks both bundles and the advert removal together. The hint packs and the free hint are
    // left as they are.
    for (engine::Button* vip : {btnCoolDiscount.get(), btnBestDiscount.get(), btnNoads.get()}) {
        if (vip)
            vip->setInteractable(!record.isVip);
    }
    ScreenText::Report(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record), kOwner);
}

void UIShop::BuyCommodity(const Class_PricingTable& commodity) {
    // VIP is bought once: with the buttons off, a call from code starts nothing either.
    if (DataManager::Instance().playerData.isVip)
        return;
    // All three products are bought under the same kind, ShopVip, which is why owning VIP blocks
    // each of them above.
    StorePurchase::Buy(commodity, StorePurchase::Kind::ShopVip);
}

void UIShop::OnReturn() {
    DoCloseUI();
}
// Like the two handlers after it, does nothing while its product is empty, which is the case
// before the first opening or when the table has no such row.
void UIShop::OnCoolDiscount() {
    if (coolDiscount)
        BuyCommodity(*coolDiscount);
}
void UIShop::OnBestDiscount() {
    if (bestChoice)
        BuyCommodity(*bestChoice);
}
void UIShop::OnNoads() {
    if (removeAds)
        BuyCommodity(*removeAds);
}

void UIShop::OnAd() {
    auto ready = ZorvelApp::RewardAdIsReady("GetTipsADReady");
    // An advert counts as ready only if the query succeeded and its answer is yes. Otherwise the
    // tip is shown, and the request below still goes out.
    if (ready && ready.value()) {
        ScreenText::PauseMusic();
    } else if (UIManager* manager = UIManager::Instance()) {
        ScreenText::Report(manager->ShowTips(ScreenText::Get(kNoAdvertText, kOwner), 1), kOwner);
    }
    // The outer callback may not touch the record itself; it only queues GrantFreeHint through
    // Dispatch. Neither lambda captures the window, so closing the shop during the advert leaves
    // nothing dangling.
    auto listener = ZorvelSDK::OnRewardListener::Create(
        [](double) { EventManager::Dispatch([] { GrantFreeHint(); }); });
    ScreenText::Report(ZorvelApp::ShowRewardVideoAd("GetTipsADSuccess", listener), kOwner);
}

}  // namespace glintora
