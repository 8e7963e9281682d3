/*
 * Sends an order to the store and, once a matching success report arrives, gives the player what
 * the row holds. Buy builds the order and the listener; the listener queues Credit, which changes
 * the record, saves it and then tells the player and the other windows.
 */
#include "game/screens/StorePurchase.h"

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/OnPayListener.h"
#include "game/sdk/Order.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"

namespace glintora {

using ZorvelSDK::ZorvelApp;

namespace {

constexpr std::string_view kOwner = "StorePurchase";

}  // namespace

bool StorePurchase::Buy(const Class_PricingTable& row, Kind kind) {
    const PlayerData& record = DataManager::Instance().playerData;
    ZorvelSDK::Order order;
    order.productId = row.itemAndID;
    order.user = record.UserName;
    order.devOrderCode = ZorvelApp::GenerateOrderNo();
    order.devParams = "";
    engine::Log::info("order.productId = " + order.productId);
    if (kind != Kind::ShopVip) {
        // A failed query counts as a refusal, the same as an answer of no.
        auto can = ZorvelApp::CanPay();
        if (!can || !can.value()) {
            engine::Log::info("无法支付");
            return false;
        }
    }
    // The report can come after Buy has returned, so the callback holds its own copy of the row
    // instead of the caller's reference.
    const Class_PricingTable product = row;
    auto credited = std::make_shared<std::atomic<bool>>(false);
    auto listener = ZorvelSDK::OnPayListener::Create(
        [product, kind, credited](const std::string&, const std::string& productId) {
            // The id is compared first, so a report for another product does not use up the flag.
            // exchange returns the old value: false for the first matching report, true for a
            // repeat. Each Buy makes its own flag, so buying the same product again is credited
            // again.
            if (productId != product.itemAndID || credited->exchange(true))
                return;
            EventManager::Dispatch([product, kind] { Credit(product, kind); });
        },
        // A failed or cancelled purchase changes nothing and shows nothing.
        [](std::int32_t, const std::string&) {});
    const engine::Status sent = ZorvelApp::Pay(order, listener);
    ScreenText::Report(sent, kOwner);
    // True means only that the request went out, not that anything was paid.
    return sent.ok();
}

void StorePurchase::Credit(const Class_PricingTable& row, Kind kind) {
    PlayerData& record = DataManager::Instance().playerData;
    engine::Log::info("支付成功");
    engine::Log::info("productId = " + row.itemAndID);
    record.TipsNum += row.Rewards;
    if (kind != Kind::HintPack) {
        record.isVip = true;
        ScreenText::Report(ZorvelApp::ClearBanner(), kOwner);
    }
    // Saved before the tip and the event, so what they set off cannot come between the credit and
    // the file.
    ScreenText::Report(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record), kOwner);
    if (UIManager* manager = UIManager::Instance()) {
        const double text = kind == Kind::VipOffer ? kVipText : kSuccessText;
        ScreenText::Report(manager->ShowTips(ScreenText::Get(text, kOwner), 1), kOwner);
    }
    ScreenText::Report(EventManager::DispatchEvent(EventName::OnPlayerDataChange), kOwner);
    if (kind != Kind::VipOffer)
        ScreenText::Report(ZorvelApp::CustomEvent("Purchase-id", engine::toDotNetString(row.Id)),
                           kOwner);
}

}  // namespace glintora
