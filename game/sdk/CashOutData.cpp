#include "game/sdk/CashOutData.h"

namespace ZorvelSDK {

void to_json(nlohmann::ordered_json& json, const CashOutData& data) {
    json = nlohmann::ordered_json::object();
    json["country"] = data.country;
    json["abbr"] = data.abbr;
    json["amount"] = data.amount;
    json["gold"] = data.gold;
    json["days"] = data.days;
    json["watch"] = data.watch;
}

void from_json(const nlohmann::ordered_json& json, CashOutData& data) {
    data.country = json.value("country", std::string());
    data.abbr = json.value("abbr", std::string());
    data.amount = json.value("amount", 0.0);
    data.gold = json.value("gold", std::int32_t{0});
    data.days = json.value("days", std::int32_t{0});
    data.watch = json.value("watch", std::int32_t{0});
}

std::string CashOutData::ToJson() const {
    return nlohmann::ordered_json(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ZorvelSDK
