// The SDK records' JSON writers on text that is not valid UTF-8 (a device
// name, an order note from the store): the bytes are replaced, the record is
// still written, and the process goes on.

#include <gtest/gtest.h>

#include "game/sdk/CashOutData.h"
#include "game/sdk/Order.h"
#include "game/sdk/Response.h"
#include "game/sdk/ZorvelConfig.h"
#include "game/sdk/ZorvelConfigIS.h"
#include "game/sdk/ZorvelConfigMAX.h"

namespace {

const std::string kBad = "caf\xC3(\xFF";  // a cut two-byte sequence and a stray byte
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(SdkRecordJsonTest, InvalidUtf8IsReplacedInsteadOfEndingTheProcess) {
    ZorvelSDK::Order order("gems_100", "ORD-" + kBad, "s2", "ann", kBad);
    ZorvelSDK::CashOutData cash;
    cash.country = kBad;
    ZorvelSDK::ZorvelConfig config(kBad, "", "", "", "", "", "", "", "");
    ZorvelSDK::ZorvelConfigIS configIS;
    configIS.appkey = kBad;
    ZorvelSDK::ZorvelConfigMAX configMAX("", "", "", kBad, "", "", "", "");
    ZorvelSDK::Response<ZorvelSDK::CashOutData> response;
    response.list.push_back(cash);

    const std::string written[] = {order.ToJson(),    cash.ToJson(),      config.ToJson(),
                                   configIS.ToJson(), configMAX.ToJson(), response.ToJson()};
    for (const std::string& json : written) {
        EXPECT_NE(json.find("caf" + kReplacement), std::string::npos) << json;
        EXPECT_EQ(json.find('\xFF'), std::string::npos) << json;
    }
    auto back = ZorvelSDK::Order::FromJson(order.ToJson());
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back.value().productId, "gems_100") << "the valid fields are kept as they are";
}

}  // namespace
