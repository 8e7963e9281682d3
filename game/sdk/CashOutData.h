#pragma once

// One cash-out tier offered by the SDK.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace ZorvelSDK {

class CashOutData {
public:
    std::string country;
    std::string abbr;
    double amount = 0;
    std::int32_t gold = 0;
    std::int32_t days = 0;
    std::int32_t watch = 0;

    std::string ToJson() const;

    friend bool operator==(const CashOutData&, const CashOutData&) = default;
};

void to_json(nlohmann::ordered_json& json, const CashOutData& data);
void from_json(const nlohmann::ordered_json& json, CashOutData& data);

}  // namespace ZorvelSDK
