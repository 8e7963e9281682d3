/*
 * Loads, holds and changes the one settings record that the program shares. NullableInstance
 * fetches the JSON resource and has FromJson check it and fill a record; Instance falls back to a
 * record of defaults. The setters go through Change or ChangeList, which alter the shared record
 * in memory and then, except for a few silent fields, run the registered callbacks. Nothing here
 * writes the settings back to the resource. The record and the callback list are used without a
 * lock, so calls must not overlap between threads.
 */
#include "game/sdk/ZorvelSettings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace ZorvelSDK {

namespace {

using Json = nlohmann::json;

// Tells two cases apart: an index outside the list gives nothing, while an entry of blanks gives
// an empty string. For " 12 " first is 1 and last is 2, so two characters are taken from position
// 1.
std::optional<std::string> Trimmed(const std::vector<std::string>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return std::nullopt;
    const std::string& s = list[static_cast<std::size_t>(index)];
    const char* space = " \t\n\r\f\v";
    auto first = s.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    auto last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

// Each reader leaves the default when the member is missing and fails on a
// member of the wrong type.
engine::Status Read(const Json& j, const char* key, std::int32_t& out) {
    auto it = j.find(key);
    if (it == j.end())
        return {};
    // A number written with a fraction, even 3.0, is held as floating point and fails here.
    if (!it->is_number_integer())
        return engine::makeError(std::string(key) + ": not an integer");
    out = it->get<std::int32_t>();
    return {};
}
engine::Status Read(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end())
        return {};
    // Only true and false pass; 0 and 1 are numbers and fail.
    if (!it->is_boolean())
        return engine::makeError(std::string(key) + ": not a boolean");
    out = it->get<bool>();
    return {};
}
// Treats null like a missing member, so the default stays. The overload for optional strings
// clears its value instead.
engine::Status Read(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return {};
    if (!it->is_string())
        return engine::makeError(std::string(key) + ": not a string");
    out = it->get<std::string>();
    return {};
}
// Here null has a meaning of its own: it removes the default, while a missing member keeps it.
engine::Status Read(const Json& j, const char* key, std::optional<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end())
        return {};
    if (it->is_null()) {
        out.reset();
        return {};
    }
    if (!it->is_string())
        return engine::makeError(std::string(key) + ": not a string");
    out = it->get<std::string>();
    return {};
}
// Takes the list itself rather than its parent, so that it serves both top-level lists and the
// "list" inside a URL scheme entry; key is used only in the messages. A null is not an array and
// fails.
engine::Status ReadStrings(const Json& j, const std::string& key, std::vector<std::string>& out) {
    if (!j.is_array())
        return engine::makeError(key + ": not a list");
    // Filled aside and moved over at the end, so that a bad item leaves out as it was.
    std::vector<std::string> list;
    for (const auto& item : j) {
        if (!item.is_string())
            return engine::makeError(key + ": not a list of strings");
        list.push_back(item.get<std::string>());
    }
    out = std::move(list);
    return {};
}
engine::Status Read(const Json& j, const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end())
        return {};
    return ReadStrings(*it, key, out);
}
// Expects objects with an optional "list" of strings: [{"list": ["a"]}, {}] gives two entries, the
// second one empty. As in ReadStrings, out is replaced only after the whole array has been read.
engine::Status Read(const Json& j, const char* key, std::vector<UrlSchemes>& out) {
    auto it = j.find(key);
    if (it == j.end())
        return {};
    if (!it->is_array())
        return engine::makeError(std::string(key) + ": not a list");
    std::vector<UrlSchemes> list;
    for (const auto& item : *it) {
        if (!item.is_object())
            return engine::makeError(std::string(key) + ": not a list of objects");
        UrlSchemes schemes;
        if (auto l = item.find("list"); l != item.end()) {
            // The longer name makes the message point at the inner list, for example
            // "appLinkSchemes.list: not a list".
            if (auto s = ReadStrings(*l, std::string(key) + ".list", schemes.list); !s.ok())
                return s;
        }
        list.push_back(std::move(schemes));
    }
    out = std::move(list);
    return {};
}

}  // namespace

// Parses the text and leaves the checks on its content to the other overload.
engine::Result<ZorvelSettings> ZorvelSettings::FromJson(const std::string& text) {
    // With exceptions switched off, the parser marks bad input as discarded instead of throwing.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded())
        return engine::makeError("ZorvelSettings: not JSON");
    return FromJson(j);
}

// Fills a record that starts with the defaults, so a short JSON object is enough. On an error the
// half-filled record is dropped and the caller gets only the message. Members not listed here are
// ignored.
engine::Result<ZorvelSettings> ZorvelSettings::FromJson(const nlohmann::json& j) {
    if (!j.is_object())
        return engine::makeError("ZorvelSettings: not an object");
    ZorvelSettings s;
    // The whole list is evaluated in order before the loop body first runs, so every member is
    // read and the loop then reports the first failure. The type of the field picks the Read
    // overload. A new field needs its own entry here, or its JSON value will not be loaded.
    for (auto status : {Read(j, "selectedAndroidAppIndex", s.selectedAndroidAppIndex),
                        Read(j, "selectedIOSAppIndex", s.selectedIOSAppIndex),
                        Read(j, "ggclientId", s.ggclientId),
                        Read(j, "andfacebookappId", s.andfacebookappId),
                        Read(j, "iosfacebookappId", s.iosfacebookappId),
                        Read(j, "clientTokens", s.clientTokens),
                        Read(j, "appIds", s.appIds),
                        Read(j, "appLabels", s.appLabels),
                        Read(j, "cookie", s.cookie),
                        Read(j, "logging", s.logging),
                        Read(j, "status", s.status),
                        Read(j, "frictionlessRequests", s.frictionlessRequests),
                        Read(j, "xfbml", s.xfbml),
                        Read(j, "androidKeystorePath", s.androidKeystorePath),
                        Read(j, "iosURLSuffix", s.iosURLSuffix),
                        Read(j, "uploadAccessToken", s.uploadAccessToken),
                        Read(j, "appLinkSchemes", s.appLinkSchemes),
                        Read(j, "autoLogAppEventsEnabled", s.autoLogAppEventsEnabled),
                        Read(j, "advertiserIDCollectionEnabled", s.advertiserIDCollectionEnabled),
                        Read(j, "andAdjustToken", s.andAdjustToken),
                        Read(j, "andEventAdvToken", s.andEventAdvToken),
                        Read(j, "andEventActiveToken", s.andEventActiveToken),
                        Read(j, "andAppkey", s.andAppkey),
                        Read(j, "andRewordVideo", s.andRewordVideo),
                        Read(j, "andIntersVideo", s.andIntersVideo),
                        Read(j, "andBanner", s.andBanner),
                        Read(j, "andfacebook_placement_ids", s.andfacebook_placement_ids),
                        Read(j, "andapplovin_sdk_key", s.andapplovin_sdk_key),
                        Read(j, "andadcolony_appId", s.andadcolony_appId),
                        Read(j, "andadcolony_allZoneIds", s.andadcolony_allZoneIds),
                        Read(j, "andmintegral_appId", s.andmintegral_appId),
                        Read(j, "andmintegral_appKey", s.andmintegral_appKey),
                        Read(j, "andpangle_app_id", s.andpangle_app_id),
                        Read(j, "andtapjoy_sdkKey", s.andtapjoy_sdkKey),
                        Read(j, "andvungle_appId", s.andvungle_appId),
                        Read(j, "andinmobi_accountid", s.andinmobi_accountid),
                        Read(j, "andengineads_gameId", s.andengineads_gameId),
                        Read(j, "andironsource_applicationKey", s.andironsource_applicationKey),
                        Read(j, "andchartboost_appId", s.andchartboost_appId),
                        Read(j, "andchartboost_appSignature", s.andchartboost_appSignature),
                        Read(j, "andfyber_appID", s.andfyber_appID),
                        Read(j, "andapplovin_rew", s.andapplovin_rew),
                        Read(j, "andapplovin_int", s.andapplovin_int),
                        Read(j, "andAdmobAppId", s.andAdmobAppId),
                        Read(j, "iosAdjustToken", s.iosAdjustToken),
                        Read(j, "iosEventAdvToken", s.iosEventAdvToken),
                        Read(j, "iosEventActiveToken", s.iosEventActiveToken),
                        Read(j, "iosAppkey", s.iosAppkey),
                        Read(j, "iosRewordVideo", s.iosRewordVideo),
                        Read(j, "iosIntersVideo", s.iosIntersVideo),
                        Read(j, "iosBanner", s.iosBanner),
                        Read(j, "iosTapjoykey", s.iosTapjoykey),
                        Read(j, "iosInAppPurchase", s.iosInAppPurchase),
                        Read(j, "iosSignInWithApple", s.iosSignInWithApple),
                        Read(j, "iosAdmobAppId", s.iosAdmobAppId),
                        Read(j, "andAdmobOpenAdId", s.andAdmobOpenAdId),
                        Read(j, "andAdmobIsAutoOpenAd", s.andAdmobIsAutoOpenAd),
                        Read(j, "iosapplovin_rew", s.iosapplovin_rew),
                        Read(j, "iosapplovin_int", s.iosapplovin_int),
                        Read(j, "iosapplovin_sdk_key", s.iosapplovin_sdk_key),
                        Read(j, "iosAdmobOpenAdId", s.iosAdmobOpenAdId),
                        Read(j, "iosAdmobIsAutoOpenAd", s.iosAdmobIsAutoOpenAd)}) {
        // The reader's message already names the member, which gives texts such as
        // "ZorvelSettings: cookie: not a boolean".
        if (!status.ok())
            return engine::makeError("ZorvelSettings: " + status.error().message);
    }
    return s;
}

// Loads the resource on first use and returns null if that fails. A failure is not remembered, so
// the next call tries again as long as no record exists.
ZorvelSettings* ZorvelSettings::NullableInstance() {
    if (!instance) {
        auto json = engine::Resources::loadSettings(ZorvelSettingsAssetName);
        if (json.ok()) {
            auto loaded = FromJson(json.value());
            if (loaded.ok()) {
                instance = std::make_unique<ZorvelSettings>(std::move(loaded).value());
            } else {
                // A resource that was found but does not fit is logged as a warning, louder than
                // one that could not be loaded.
                engine::Log::warning(loaded.error().message);
            }
        } else {
            // Usually just absent: the defaults serve then.
            engine::Log::debug(json.error().message);
        }
    }
    return instance.get();
}

// Always gives a record. Once the defaults have been put in place they count as the instance:
// NullableInstance returns them as well, and the resource is not tried again until ResetInstance.
ZorvelSettings& ZorvelSettings::Instance() {
    if (ZorvelSettings* loaded = NullableInstance())
        return *loaded;
    instance = std::make_unique<ZorvelSettings>();
    return *instance;
}

// Destroys the record, so references and pointers obtained earlier become invalid and changes made
// in memory are lost. The next access loads afresh; registered callbacks stay.
void ZorvelSettings::ResetInstance() {
    instance.reset();
}

// Does not look for duplicates: a callback registered twice runs twice for each change.
void ZorvelSettings::RegisterChangeEventCallback(ChangeCallback callback) {
    onChangeCallbacks.push_back(std::move(callback));
}

// Removes the first equal entry only, so a callback registered twice needs two calls. An unknown
// callback is ignored. The search needs a callback type that can be compared with ==.
void ZorvelSettings::UnregisterChangeEventCallback(const ChangeCallback& callback) {
    auto it = std::find(onChangeCallbacks.begin(), onChangeCallbacks.end(), callback);
    if (it != onChangeCallbacks.end())
        onChangeCallbacks.erase(it);
}

// Runs the callbacks in the order of registration. One that is removed during a round still runs
// in that round, and one that is added waits for the next.
void ZorvelSettings::NotifyChange() {
    // A copy, so that a callback may register or unregister callbacks.
    auto callbacks = onChangeCallbacks;
    for (const auto& callback : callbacks)
        callback();
}

// The common path of the setters for single values; field says which member to alter. An equal
// value ends the call early, so setting cookie to true when it is already true runs no callbacks.
// Otherwise the value is stored first, so callbacks see the new one. With notify false the change
// is stored silently.
template <class T>
void ZorvelSettings::Change(T ZorvelSettings::*field, const T& value, bool notify) {
    ZorvelSettings& s = Instance();
    if (s.*field == value)
        return;
    s.*field = value;
    if (notify)
        NotifyChange();
}

// The common path of the list setters. It compares addresses, not contents: an equal list held
// elsewhere is still copied and announced, while the record's own list passed back does nothing.
// Edits made directly in that list are therefore not announced by setting it again.
template <class T>
void ZorvelSettings::ChangeList(std::vector<T> ZorvelSettings::*field,
                                const std::vector<T>& value) {
    ZorvelSettings& s = Instance();
    if (&(s.*field) == &value)
        return;
    s.*field = value;
    NotifyChange();
}

// Picks the entry at the selected Android index and trims it; an index outside the list gives
// nothing.
std::optional<std::string> ZorvelSettings::AppId() {
    return Trimmed(Instance().appIds, Instance().selectedAndroidAppIndex);
}

// Uses the same index as AppId, so clientTokens and appIds have to list the apps in the same
// order.
std::optional<std::string> ZorvelSettings::ClientToken() {
    return Trimmed(Instance().clientTokens, Instance().selectedAndroidAppIndex);
}

// A missing entry, a blank one and "0" are all invalid. AppId has already trimmed the text, so " 0
// " is refused too.
bool ZorvelSettings::IsValidAppId() {
    auto id = AppId();
    return id.has_value() && !id->empty() && *id != "0";
}

// Stores the index without checking it against the lists; AppId and ClientToken give nothing while
// it is out of range.
void ZorvelSettings::SetSelectedAndroidAppIndex(std::int32_t value) {
    Change(&ZorvelSettings::selectedAndroidAppIndex, value, true);
}
// Has no effect on AppId and ClientToken, which go by the Android index.
void ZorvelSettings::SetSelectedIOSAppIndex(std::int32_t value) {
    Change(&ZorvelSettings::selectedIOSAppIndex, value, true);
}
// The selected index stays as it is, so a reordered or shorter list can change what AppId returns.
void ZorvelSettings::SetAppIds(const std::vector<std::string>& value) {
    ChangeList(&ZorvelSettings::appIds, value);
}
void ZorvelSettings::SetAppLabels(const std::vector<std::string>& value) {
    ChangeList(&ZorvelSettings::appLabels, value);
}
void ZorvelSettings::SetClientTokens(const std::vector<std::string>& value) {
    ChangeList(&ZorvelSettings::clientTokens, value);
}
// No value and an empty string count as different, so going from one to the other is a change and
// runs the callbacks.
void ZorvelSettings::SetGoogleClientId(const std::optional<std::string>& value) {
    Change(&ZorvelSettings::ggclientId, value, true);
}
void ZorvelSettings::SetCookie(bool value) {
    Change(&ZorvelSettings::cookie, value, true);
}
void ZorvelSettings::SetLogging(bool value) {
    Change(&ZorvelSettings::logging, value, true);
}
void ZorvelSettings::SetStatus(bool value) {
    Change(&ZorvelSettings::status, value, true);
}
void ZorvelSettings::SetXfbml(bool value) {
    Change(&ZorvelSettings::xfbml, value, true);
}
void ZorvelSettings::SetAndroidKeystorePath(const std::string& value) {
    Change(&ZorvelSettings::androidKeystorePath, value, true);
}
void ZorvelSettings::SetIosURLSuffix(const std::string& value) {
    Change(&ZorvelSettings::iosURLSuffix, value, true);
}
void ZorvelSettings::SetFrictionlessRequests(bool value) {
    Change(&ZorvelSettings::frictionlessRequests, value, true);
}
// Replaces the entries as a whole, with the address check of ChangeList rather than a comparison
// of the schemes.
void ZorvelSettings::SetAppLinkSchemes(const std::vector<UrlSchemes>& value) {
    ChangeList(&ZorvelSettings::appLinkSchemes, value);
}
void ZorvelSettings::SetUploadAccessToken(const std::string& value) {
    Change(&ZorvelSettings::uploadAccessToken, value, true);
}
void ZorvelSettings::SetAutoLogAppEventsEnabled(bool value) {
    Change(&ZorvelSettings::autoLogAppEventsEnabled, value, true);
}
void ZorvelSettings::SetAdvertiserIDCollectionEnabled(bool value) {
    Change(&ZorvelSettings::advertiserIDCollectionEnabled, value, true);
}
void ZorvelSettings::SetAndAdjustToken(const std::string& value) {
    Change(&ZorvelSettings::andAdjustToken, value, true);
}
// Stored silently, as are the active token, app key, reward video, interstitial and banner values
// for Android. Code that relies on the callbacks learns of them only at the next change that is
// announced.
void ZorvelSettings::SetAndEventAdvToken(const std::string& value) {
    Change(&ZorvelSettings::andEventAdvToken, value, false);
}
void ZorvelSettings::SetAndEventActiveToken(const std::string& value) {
    Change(&ZorvelSettings::andEventActiveToken, value, false);
}
void ZorvelSettings::SetAndAppkey(const std::string& value) {
    Change(&ZorvelSettings::andAppkey, value, false);
}
// The field behind this setter is andtapjoy_sdkKey, which is also its name in the JSON.
void ZorvelSettings::SetAndTapjoykey(const std::string& value) {
    Change(&ZorvelSettings::andtapjoy_sdkKey, value, true);
}
void ZorvelSettings::SetAndAdmobOpenAdId(const std::string& value) {
    Change(&ZorvelSettings::andAdmobOpenAdId, value, true);
}
void ZorvelSettings::SetAndAdmobIsAutoOpenAd(bool value) {
    Change(&ZorvelSettings::andAdmobIsAutoOpenAd, value, true);
}
void ZorvelSettings::SetAndRewordVideo(const std::string& value) {
    Change(&ZorvelSettings::andRewordVideo, value, false);
}
void ZorvelSettings::SetAndIntersVideo(const std::string& value) {
    Change(&ZorvelSettings::andIntersVideo, value, false);
}
void ZorvelSettings::SetAndBanner(const std::string& value) {
    Change(&ZorvelSettings::andBanner, value, false);
}
// The iOS setters from here to the end all announce their changes, including those whose Android
// counterparts are silent.
void ZorvelSettings::SetIOSAdjustToken(const std::string& value) {
    Change(&ZorvelSettings::iosAdjustToken, value, true);
}
void ZorvelSettings::SetIOSEventAdvToken(const std::string& value) {
    Change(&ZorvelSettings::iosEventAdvToken, value, true);
}
void ZorvelSettings::SetIOSEventActiveToken(const std::string& value) {
    Change(&ZorvelSettings::iosEventActiveToken, value, true);
}
void ZorvelSettings::SetIOSAppkey(const std::string& value) {
    Change(&ZorvelSettings::iosAppkey, value, true);
}
void ZorvelSettings::SetIOSTapjoykey(const std::string& value) {
    Change(&ZorvelSettings::iosTapjoykey, value, true);
}
void ZorvelSettings::SetIOSRewordVideo(const std::string& value) {
    Change(&ZorvelSettings::iosRewordVideo, value, true);
}
void ZorvelSettings::SetIOSIntersVideo(const std::string& value) {
    Change(&ZorvelSettings::iosIntersVideo, value, true);
}
void ZorvelSettings::SetIOSBanner(const std::string& value) {
    Change(&ZorvelSettings::iosBanner, value, true);
}
void ZorvelSettings::SetIOSAdmobOpenAdId(const std::string& value) {
    Change(&ZorvelSettings::iosAdmobOpenAdId, value, true);
}
void ZorvelSettings::SetIOSAdmobIsAutoOpenAd(bool value) {
    Change(&ZorvelSettings::iosAdmobIsAutoOpenAd, value, true);
}
void ZorvelSettings::SetIOSInAppPurchase(bool value) {
    Change(&ZorvelSettings::iosInAppPurchase, value, true);
}
void ZorvelSettings::SetIOSSignInWithApple(bool value) {
    Change(&ZorvelSettings::iosSignInWithApple, value, true);
}

}  // namespace ZorvelSDK
