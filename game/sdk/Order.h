#pragma once

// The SDK's purchase order (not the server framework's order). It crosses
// the bridge as a JSON object whose members are the fields in this order.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace ZorvelSDK {

class Order {
public:
    std::string productId;     // store product id
    std::string devOrderCode;  // the game's own order number
    std::string serverName;
    std::string user;       // the player's account name
    std::string devParams;  // free text for the developer

    Order() = default;
    Order(std::string productId, std::string devOrderCode, std::string serverName, std::string user,
          std::string devParams);

    std::string ToJson() const;
    static engine::Result<Order> FromJson(const std::string& text);

    friend bool operator==(const Order&, const Order&) = default;
};

void to_json(nlohmann::ordered_json& json, const Order& order);
void from_json(const nlohmann::ordered_json& json, Order& order);

}  // namespace ZorvelSDK
