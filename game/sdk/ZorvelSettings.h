#pragma once

// The identifiers the native SDK needs (attribution tokens, advert network
// keys, placement ids, login ids), shipped as the settings resource
// "ZorvelSettings" (engine::Resources; content/ZorvelSettings.json: an object
// whose members are the field names below; missing members keep their
// defaults).
//
// Main thread only, like every other piece of game state.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Delegate.h"
#include "engine/core/Result.h"
#include "game/sdk/UrlSchemes.h"

namespace ZorvelSDK {

class ZorvelSettings {
public:
    using ChangeCallback = engine::Delegate<void()>;

    static inline const std::string ZorvelSettingsAssetName = "ZorvelSettings";
    static inline const std::string ZorvelSettingsPath = "FacebookSDK/SDK/Resources";
    static inline const std::string ZorvelSettingsAssetExtension = ".asset";

    // The loaded asset; when the resource is missing, a fresh in-memory one
    // with the defaults. Never absent.
    static ZorvelSettings& Instance();
    // The loaded asset, or null when the resource does not exist (or is not a
    // settings object).
    static ZorvelSettings* NullableInstance();
    // Forgets the loaded asset so that the next read loads it again (tests).
    static void ResetInstance();

    // Reads an asset; members of the wrong type make it not a settings object.
    static engine::Result<ZorvelSettings> FromJson(const std::string& text);
    static engine::Result<ZorvelSettings> FromJson(const nlohmann::json& json);

    static void RegisterChangeEventCallback(ChangeCallback callback);
    static void UnregisterChangeEventCallback(const ChangeCallback& callback);

    // Read-only values derived from the fields.
    // The entry of AppIds at SelectedAndroidAppIndex, trimmed; absent when the
    // index is outside the list.
    static std::optional<std::string> AppId();
    // The entry of ClientTokens at the same index, trimmed (absent likewise).
    static std::optional<std::string> ClientToken();
    static bool IsValidAppId();
    static std::string ChannelUrl() { return "/channel.html"; }

    // One accessor pair per setting. A setter that changes the stored value calls
    // every change callback in order, except where marked "silent"; lists
    // compare by identity (passing the stored list back changes nothing).
    static std::int32_t SelectedAndroidAppIndex() { return Instance().selectedAndroidAppIndex; }
    static void SetSelectedAndroidAppIndex(std::int32_t value);
    static std::int32_t SelectedIOSAppIndex() { return Instance().selectedIOSAppIndex; }
    static void SetSelectedIOSAppIndex(std::int32_t value);
    static const std::vector<std::string>& AppIds() { return Instance().appIds; }
    static void SetAppIds(const std::vector<std::string>& value);
    static const std::vector<std::string>& AppLabels() { return Instance().appLabels; }
    static void SetAppLabels(const std::vector<std::string>& value);
    static const std::vector<std::string>& ClientTokens() { return Instance().clientTokens; }
    static void SetClientTokens(const std::vector<std::string>& value);
    static const std::optional<std::string>& GoogleClientId() { return Instance().ggclientId; }
    static void SetGoogleClientId(const std::optional<std::string>& value);
    static bool Cookie() { return Instance().cookie; }
    static void SetCookie(bool value);
    static bool Logging() { return Instance().logging; }
    static void SetLogging(bool value);
    static bool Status() { return Instance().status; }
    static void SetStatus(bool value);
    static bool Xfbml() { return Instance().xfbml; }
    static void SetXfbml(bool value);
    static const std::string& AndroidKeystorePath() { return Instance().androidKeystorePath; }
    static void SetAndroidKeystorePath(const std::string& value);
    static const std::string& IosURLSuffix() { return Instance().iosURLSuffix; }
    static void SetIosURLSuffix(const std::string& value);
    static bool FrictionlessRequests() { return Instance().frictionlessRequests; }
    static void SetFrictionlessRequests(bool value);
    static const std::vector<UrlSchemes>& AppLinkSchemes() { return Instance().appLinkSchemes; }
    static void SetAppLinkSchemes(const std::vector<UrlSchemes>& value);
    static const std::string& UploadAccessToken() { return Instance().uploadAccessToken; }
    static void SetUploadAccessToken(const std::string& value);
    static bool AutoLogAppEventsEnabled() { return Instance().autoLogAppEventsEnabled; }
    static void SetAutoLogAppEventsEnabled(bool value);
    static bool AdvertiserIDCollectionEnabled() { return Instance().advertiserIDCollectionEnabled; }
    static void SetAdvertiserIDCollectionEnabled(bool value);
    static const std::string& AndAdjustToken() { return Instance().andAdjustToken; }
    static void SetAndAdjustToken(const std::string& value);
    static const std::string& AndEventAdvToken() { return Instance().andEventAdvToken; }
    static void SetAndEventAdvToken(const std::string& value);  // silent
    static const std::string& AndEventActiveToken() { return Instance().andEventActiveToken; }
    static void SetAndEventActiveToken(const std::string& value);  // silent
    static const std::string& AndAppkey() { return Instance().andAppkey; }
    static void SetAndAppkey(const std::string& value);  // silent
    static const std::string& AndTapjoykey() { return Instance().andtapjoy_sdkKey; }
    static void SetAndTapjoykey(const std::string& value);
    static const std::string& AndAdmobOpenAdId() { return Instance().andAdmobOpenAdId; }
    static void SetAndAdmobOpenAdId(const std::string& value);
    static bool AndAdmobIsAutoOpenAd() { return Instance().andAdmobIsAutoOpenAd; }
    static void SetAndAdmobIsAutoOpenAd(bool value);
    static const std::string& AndRewordVideo() { return Instance().andRewordVideo; }
    static void SetAndRewordVideo(const std::string& value);  // silent
    static const std::string& AndIntersVideo() { return Instance().andIntersVideo; }
    static void SetAndIntersVideo(const std::string& value);  // silent
    static const std::string& AndBanner() { return Instance().andBanner; }
    static void SetAndBanner(const std::string& value);  // silent
    static const std::string& IOSAdjustToken() { return Instance().iosAdjustToken; }
    static void SetIOSAdjustToken(const std::string& value);
    static const std::string& IOSEventAdvToken() { return Instance().iosEventAdvToken; }
    static void SetIOSEventAdvToken(const std::string& value);
    static const std::string& IOSEventActiveToken() { return Instance().iosEventActiveToken; }
    static void SetIOSEventActiveToken(const std::string& value);
    static const std::string& IOSAppkey() { return Instance().iosAppkey; }
    static void SetIOSAppkey(const std::string& value);
    static const std::string& IOSTapjoykey() { return Instance().iosTapjoykey; }
    static void SetIOSTapjoykey(const std::string& value);
    static const std::string& IOSRewordVideo() { return Instance().iosRewordVideo; }
    static void SetIOSRewordVideo(const std::string& value);
    static const std::string& IOSIntersVideo() { return Instance().iosIntersVideo; }
    static void SetIOSIntersVideo(const std::string& value);
    static const std::string& IOSBanner() { return Instance().iosBanner; }
    static void SetIOSBanner(const std::string& value);
    static const std::string& IOSAdmobOpenAdId() { return Instance().iosAdmobOpenAdId; }
    static void SetIOSAdmobOpenAdId(const std::string& value);
    static bool IOSAdmobIsAutoOpenAd() { return Instance().iosAdmobIsAutoOpenAd; }
    static void SetIOSAdmobIsAutoOpenAd(bool value);
    static bool IOSInAppPurchase() { return Instance().iosInAppPurchase; }
    static void SetIOSInAppPurchase(bool value);
    static bool IOSSignInWithApple() { return Instance().iosSignInWithApple; }
    static void SetIOSSignInWithApple(bool value);

    // The asset's fields, named as in the resource.
    std::int32_t selectedAndroidAppIndex = 0;
    std::int32_t selectedIOSAppIndex = 0;
    std::optional<std::string> ggclientId;
    std::optional<std::string> andfacebookappId;
    std::optional<std::string> iosfacebookappId;
    std::vector<std::string> clientTokens{""};
    std::vector<std::string> appIds{"0"};
    std::vector<std::string> appLabels{"App Name"};
    bool cookie = true;
    bool logging = true;
    bool status = true;
    bool frictionlessRequests = true;
    bool xfbml = false;
    std::string androidKeystorePath;
    std::string iosURLSuffix;
    std::string uploadAccessToken;
    std::vector<UrlSchemes> appLinkSchemes{UrlSchemes()};
    bool autoLogAppEventsEnabled = true;
    bool advertiserIDCollectionEnabled = true;
    std::string andAdjustToken;
    std::string andEventAdvToken;
    std::string andEventActiveToken;
    std::string andAppkey;
    std::string andRewordVideo;
    std::string andIntersVideo;
    std::string andBanner;
    std::string andfacebook_placement_ids;
    std::string andapplovin_sdk_key;
    std::string andadcolony_appId;
    std::string andadcolony_allZoneIds;
    std::string andmintegral_appId;
    std::string andmintegral_appKey;
    std::string andpangle_app_id;
    std::string andtapjoy_sdkKey;
    std::string andvungle_appId;
    std::string andinmobi_accountid;
    std::string andengineads_gameId;
    std::string andironsource_applicationKey;
    std::string andchartboost_appId;
    std::string andchartboost_appSignature;
    std::string andfyber_appID;
    std::string andapplovin_rew;
    std::string andapplovin_int;
    std::string andAdmobAppId;
    std::string iosAdjustToken;
    std::string iosEventAdvToken;
    std::string iosEventActiveToken;
    std::string iosAppkey;
    std::string iosRewordVideo;
    std::string iosIntersVideo;
    std::string iosBanner;
    std::string iosTapjoykey;
    bool iosInAppPurchase = false;
    bool iosSignInWithApple = false;
    std::string iosAdmobAppId;
    std::string andAdmobOpenAdId;
    bool andAdmobIsAutoOpenAd = true;
    std::string iosapplovin_rew;
    std::string iosapplovin_int;
    std::string iosapplovin_sdk_key;
    std::string iosAdmobOpenAdId;
    bool iosAdmobIsAutoOpenAd = true;

private:
    template <class T>
    static void Change(T ZorvelSettings::*field, const T& value, bool notify);
    template <class T>
    static void ChangeList(std::vector<T> ZorvelSettings::*field, const std::vector<T>& value);
    static void NotifyChange();

    static inline std::unique_ptr<ZorvelSettings> instance;
    static inline std::vector<ChangeCallback> onChangeCallbacks;
};

}  // namespace ZorvelSDK
