/*
 * Builds purchase orders and converts them to and from JSON text. ToJson works through to_json and
 * FromJson through from_json, which the JSON library finds by argument type. The member names in
 * those two must stay equal, or a written order reads back with empty fields.
 */
#include "game/sdk/Order.h"

#include <utility>

namespace ZorvelSDK {

Order::Order(std::string productId, std::string devOrderCode, std::string serverName,
             std::string user, std::string devParams)
    : productId(std::move(productId)),
      devOrderCode(std::move(devOrderCode)),
      serverName(std::move(serverName)),
      user(std::move(user)),
      devParams(std::move(devParams)) {}

void to_json(nlohmann::ordered_json& json, const Order& order) {
    // Drops whatever json held before. The members then keep the order of the assignments below,
    // because ordered_json preserves insertion order.
    json = nlohmann::ordered_json::object();
    json["productId"] = order.productId;
    json["devOrderCode"] = order.devOrderCode;
    json["serverName"] = order.serverName;
    json["user"] = order.user;
    json["devParams"] = order.devParams;
}

// Missing members keep their defaults, as a lenient reader of the SDK's
// records should; a member of the wrong type is an error.
void from_json(const nlohmann::ordered_json& json, Order& order) {
    // A reused Order is overwritten whole: {"productId":"gem"} leaves the other four strings
    // empty. A null member counts as a wrong type and throws.
    order.productId = json.value("productId", std::string());
    order.devOrderCode = json.value("devOrderCode", std::string());
    order.serverName = json.value("serverName", std::string());
    order.user = json.value("user", std::string());
    order.devParams = json.value("devParams", std::string());
}

std::string Order::ToJson() const {
    // Indent -1 writes a single line, and invalid UTF-8 is replaced instead of making dump throw.
    return nlohmann::ordered_json(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

engine::Result<Order> Order::FromJson(const std::string& text) {
    try {
        auto json = nlohmann::ordered_json::parse(text);
        // Text such as [] or 5 parses without error, so it is turned away here.
        if (!json.is_object())
            return engine::makeError("order: not a JSON object");
        return json.get<Order>();
    } catch (const nlohmann::json::exception& e) {
        return engine::makeError(std::string("order: ") + e.what());
    }
}

}  // namespace ZorvelSDK
