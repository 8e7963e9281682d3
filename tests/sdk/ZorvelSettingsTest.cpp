/*
 * Checks how ZorvelSettings loads its JSON asset, falls back to defaults, reports changes to
 * callbacks and feeds the configuration records. The settings are one shared instance, loaded on
 * first access and kept until ResetInstance. The fixture therefore points the resource root at a
 * temporary folder and resets the instance around each test. An asset must be written before the
 * first access, or be followed by another reset.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/sdk/ZorvelConfig.h"
#include "game/sdk/ZorvelConfigIS.h"
#include "game/sdk/ZorvelConfigMAX.h"
#include "game/sdk/ZorvelSettings.h"

namespace ZorvelSDK {
namespace {

// Settings read from a resource folder of the test's own.
class ZorvelSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setConsoleLevel(std::nullopt);
        engine::Resources::setRoot(dir.path());
        // Drops an instance left from before, so that the first access in the test looks in the
        // new folder.
        ZorvelSettings::ResetInstance();
    }
    // Runs after the test body, when the counters captured by the callbacks are already gone; the
    // callbacks are taken out before anything can call them again. One test has unregistered its
    // first callback itself, so a second removal must do no harm.
    void TearDown() override {
        for (auto* c : registered)
            ZorvelSettings::UnregisterChangeEventCallback(*c);
        ZorvelSettings::ResetInstance();
        engine::Resources::setRoot({});
    }
    // Replaces the whole file, but an instance that is already loaded doesn't notice.
    void WriteAsset(const std::string& json) {
        std::ofstream(dir.path() / "ZorvelSettings.json") << json;
    }
    // The object that was registered is the one handed back for removal. A std::list keeps its
    // address fixed when more callbacks are added, which a growing vector would not.
    void Count(int& counter) {
        callbacks.emplace_back([&counter] { ++counter; });
        registered.push_back(&callbacks.back());
        ZorvelSettings::RegisterChangeEventCallback(callbacks.back());
    }

    testsupport::TempDir dir;
    std::list<ZorvelSettings::ChangeCallback> callbacks;
    std::vector<ZorvelSettings::ChangeCallback*> registered;
};

TEST_F(ZorvelSettingsTest, WithoutTheAssetInstanceHasTheDefaults) {
    // Asked first on purpose: without an asset this returns null, while Instance on the next line
    // creates an object with the defaults.
    EXPECT_EQ(ZorvelSettings::NullableInstance(), nullptr);
    ZorvelSettings& s = ZorvelSettings::Instance();
    EXPECT_EQ(&s, &ZorvelSettings::Instance());
    EXPECT_EQ(ZorvelSettings::AppId(), "0");
    EXPECT_FALSE(ZorvelSettings::IsValidAppId());
    EXPECT_EQ(ZorvelSettings::ClientToken(), "");
    EXPECT_EQ(s.appLabels, std::vector<std::string>{"App Name"});
    EXPECT_TRUE(ZorvelSettings::Cookie());
    EXPECT_FALSE(ZorvelSettings::Xfbml());
    EXPECT_FALSE(s.ggclientId.has_value());
    ASSERT_EQ(s.appLinkSchemes.size(), 1u);
    EXPECT_TRUE(s.appLinkSchemes[0].Schemes().empty());
    EXPECT_TRUE(ZorvelSettings::AndAdmobIsAutoOpenAd());
    EXPECT_FALSE(ZorvelSettings::IOSInAppPurchase());
    EXPECT_EQ(ZorvelSettings::ChannelUrl(), "/channel.html");
}

// Index 1 picks from both lists: "  1234567 " becomes 1234567 and " tok " becomes tok. The unknown
// field must not stop the load.
TEST_F(ZorvelSettingsTest, LoadsTheAssetAndTrimsTheSelectedAppId) {
    WriteAsset(R"({"appIds": ["0", "  1234567 "], "clientTokens": ["", " tok "],
                   "selectedAndroidAppIndex": 1, "cookie": false, "ggclientId": "g",
                   "andBanner": "banner-id",
                   "appLinkSchemes": [{"list": ["glintora"]}], "unknownField": 3})");
    ASSERT_NE(ZorvelSettings::NullableInstance(), nullptr);
    EXPECT_EQ(ZorvelSettings::AppId(), "1234567");
    EXPECT_EQ(ZorvelSettings::ClientToken(), "tok");
    EXPECT_TRUE(ZorvelSettings::IsValidAppId());
    EXPECT_FALSE(ZorvelSettings::Cookie());
    EXPECT_EQ(ZorvelSettings::GoogleClientId(), "g");
    EXPECT_EQ(ZorvelSettings::AndBanner(), "banner-id");
    EXPECT_EQ(ZorvelSettings::AppLinkSchemes()[0].Schemes(), std::vector<std::string>{"glintora"});
    // Unnamed settings keep their defaults.
    EXPECT_TRUE(ZorvelSettings::Logging());
}

TEST_F(ZorvelSettingsTest, TheShippedAssetLoads) {
    // SetUp has reset the instance and nothing has read it since, so the first access below
    // already uses this root.
    engine::Resources::setRoot({});  // the content folder of the source tree
    ASSERT_NE(ZorvelSettings::NullableInstance(), nullptr);
    EXPECT_EQ(ZorvelSettings::AppLabels(), std::vector<std::string>{"Glintora"});
}

// Index 3 lies past the single id and also past the default token list, which the asset leaves
// alone. Both getters then return no value instead of falling back to the first entry.
TEST_F(ZorvelSettingsTest, AnIndexOutsideTheListGivesNoAppId) {
    WriteAsset(R"({"appIds": ["5"], "selectedAndroidAppIndex": 3})");
    EXPECT_FALSE(ZorvelSettings::AppId().has_value());
    EXPECT_FALSE(ZorvelSettings::ClientToken().has_value());
    EXPECT_FALSE(ZorvelSettings::IsValidAppId());
}

TEST_F(ZorvelSettingsTest, AnAssetThatIsNoSettingsObjectIsNotLoaded) {
    // Broken text, an array instead of an object, a wrong field type and a wrong element type. One
    // bad field rejects the whole asset.
    for (const char* bad : {"not json", "[1, 2]", R"({"cookie": "yes"})", R"({"appIds": [1]})"}) {
        WriteAsset(bad);
        // The AppId call of the previous round created an instance with defaults, which would
        // otherwise hide the new asset.
        ZorvelSettings::ResetInstance();
        EXPECT_EQ(ZorvelSettings::NullableInstance(), nullptr) << bad;
        EXPECT_EQ(ZorvelSettings::AppId(), "0") << bad;  // Instance: defaults
    }
}

TEST_F(ZorvelSettingsTest, SettersCallTheCallbacksOnlyOnARealChange) {
    int first = 0;
    int second = 0;
    Count(first);
    Count(second);

    ZorvelSettings::SetCookie(true);  // the current value
    EXPECT_EQ(first, 0);
    ZorvelSettings::SetCookie(false);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ZorvelSettings::Cookie());

    // Of these four calls two count: the first token and the client id. That takes the counter
    // from 1 to 3.
    ZorvelSettings::SetAndAdjustToken("t");
    ZorvelSettings::SetAndAdjustToken("t");
    ZorvelSettings::SetSelectedAndroidAppIndex(0);     // unchanged
    ZorvelSettings::SetGoogleClientId(std::string());  // absent -> "" is a change
    EXPECT_EQ(first, 3);

    // The lists compare by identity: the stored list itself changes nothing,
    // an equal copy counts as a change.
    ZorvelSettings::SetAppIds(ZorvelSettings::AppIds());
    EXPECT_EQ(first, 3);
    ZorvelSettings::SetAppIds(std::vector<std::string>{"0"});
    EXPECT_EQ(first, 4);

    // From here only the second callback runs: the cookie change leaves first at 4 and takes
    // second from 4 to 5.
    ZorvelSettings::UnregisterChangeEventCallback(*registered[0]);
    ZorvelSettings::SetCookie(true);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 5);
}

TEST_F(ZorvelSettingsTest, SomeSettersStoreWithoutCallingTheCallbacks) {
    int calls = 0;
    Count(calls);
    ZorvelSettings::SetAndRewordVideo("r");
    ZorvelSettings::SetAndIntersVideo("i");
    ZorvelSettings::SetAndBanner("b");
    ZorvelSettings::SetAndAppkey("k");
    ZorvelSettings::SetAndEventActiveToken("a");
    ZorvelSettings::SetAndEventAdvToken("v");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ZorvelSettings::AndBanner(), "b");
    EXPECT_EQ(ZorvelSettings::AndEventAdvToken(), "v");
    // Also proves that the callback was registered all along, so the zero above comes from the
    // setters.
    ZorvelSettings::SetIOSBanner("b");  // the iOS ones do call
    EXPECT_EQ(calls, 1);
}

TEST_F(ZorvelSettingsTest, ConfigurationRecords) {
    std::vector<engine::LogEntry> errors;
    // The listener writes to a local vector, so it must be removed before the test ends.
    auto id = engine::Log::addListener([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error)
            errors.push_back(e);
    });
    ZorvelSettings::SetAndAdjustToken("adj");
    ZorvelSettings::SetAndAppkey("key");
    ZorvelSettings::SetAndBanner("ban");
    ZorvelSettings::SetAndAdmobIsAutoOpenAd(false);
    // Without arguments the record takes its values from the current settings, so the setters
    // above have to run first.
    ZorvelConfigIS fromSettings;
    EXPECT_EQ(fromSettings.adjust_token, "adj");
    EXPECT_EQ(fromSettings.appkey, "key");
    EXPECT_EQ(fromSettings.banner, "ban");
    EXPECT_FALSE(fromSettings.isAutoOpenAd);
    ZorvelConfigIS five("a", "b", "c", "d", "e");
    ZorvelConfig config("1", "2", "3", "4", "5", "6", "7", "8", "9");
    EXPECT_EQ(config.ironsource_appkey, "9");
    EXPECT_EQ(config.tapjoy_offerwall, "");
    ZorvelConfigMAX max("1", "2", "3", "4", "5", "6", "7", "8");
    EXPECT_EQ(max.ironsource_appkey, "8");
    // Comes before the ASSERT below, which could otherwise leave the test with the listener still
    // registered.
    engine::Log::removeListener(id);
    // Every constructor but the MAX one writes the notice.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].message,
              "* 注意:新版本已在APP启动时自动初始化 无需再手动初始化 请调用 GetInitState "
              "接口获取SDK初始化结果");
}

}  // namespace
}  // namespace ZorvelSDK
