#pragma once

// The server client. Every request is a form signed into the query of a POST
// (Signing::Form_to_Http), every reply is checked against its signature before
// its JSON is handed on, failed transfers are retried, and failures reach the
// caller as JSON error objects {errorcode, error}. One callback per request.
//
// Main thread only: transfers run on engine::WebRequestService and complete
// from its poll(); the host object ZvlFW drives downloads and the clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/server/Config.h"
#include "game/server/ErrorCode.h"
#include "game/server/PMType.h"
#include "game/server/SaveDocument.h"
#include "game/server/ServerConfig.h"
#include "game/server/Signing.h"

namespace ZorvelFW {

class ZvlFW;

class Network {
public:
    // Account and login state.
    struct UserData {
        std::string sid;
        std::string scode;
        std::string username;
        std::string pwd;
        std::string kf;
        std::string country;
        std::string continent;
        std::string serip;
        std::string paramsip;
        std::string nickname;
        std::string uid;
        std::string secret;
        std::string savepwd;
        std::int64_t savever = 0;  // the server's version counter is 64-bit
    };

    // A purchase order; its text form is the nine fields joined by "||".
    struct Order {
        std::string sdk = "2";
        std::string scode = "scode";
        std::string username = "username";
        std::int64_t setup = 0;
        std::string channel = "channel";
        std::string version = "1.0.0";
        std::string order = "订单号";
        std::string openid;
        std::string libaoid = "0";

        std::string ToString() const;
    };

    using Json = nlohmann::json;
    using TextCallback = std::function<void(bool ok, const std::string& text)>;
    // `result` is absent when a reply failed its signature check.
    using Callback = std::function<void(bool ok, const std::optional<Json>& result)>;
    using StateCallback = std::function<void(bool ok, int state)>;
    using ProgressCallback = std::function<void(std::int64_t done, std::int64_t total)>;
    template <class T>
    using LoadCallback = std::function<void(bool ok, const std::optional<Json>& ret,
                                            const std::optional<T>& record)>;

    static Network& instance();
    // The framework host object, created on first use; lives until the process ends.
    static ZvlFW& host();

    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // --- fields ---
    bool Pause = false;
    int Timeout = 1;  // seconds per raw POST
    std::string token;
    UserData userdata;
    std::optional<Json> server_list;
    std::int64_t cursertime = 0;
    std::int64_t day_end = 0;
    std::int64_t day_end_last = 0;
    std::int64_t week_end = 0;
    std::int64_t week_end_last = 0;
    Json verlist = Json::array();

    // --- signing and replies ---
    static std::string md5(std::string_view str) { return Signing::md5(str); }
    static void DictionarySort(Form& dic) { Signing::DictionarySort(dic); }
    static std::string Form_to_Http(Form& form, const std::vector<std::string>& filter = {}) {
        return Signing::Form_to_Http(form, filter, Config::Key);
    }
    // The parsed reply, or none (logged at error level) when it is empty,
    // malformed, wrongly signed or not a JSON object.
    static std::optional<Json> Http_to_JObject(std::string_view result, std::int64_t time);

    // --- transport ---
    // One raw POST with `form` as its body: callback(true, body text), or
    // callback(false, the transfer's error text).
    void Post(const std::string& url, const std::optional<Form>& form, TextCallback callback);
    // One POST whose reply is verified with `time`.
    void Post(const std::string& url, std::int64_t time, const std::optional<Form>& form,
              Callback callback);
    // A verified POST tried at most retry + 1 times; calls back once.
    void Post(const std::string& url, std::int64_t time, int retry, const std::optional<Form>& form,
              Callback callback);
    // Resumable download of `url` into `filePath` (HEAD for the length, then a
    // range GET from the file's length); stops after the chunk in hand when
    // Pause is set.
    void DownloadFile(const std::string& url, const std::string& filePath,
                      ProgressCallback callBack);

    static std::int64_t GetCurTime();
    // GetCurTime() + Config::TimeOffset: the "time" of every request.
    static std::int64_t RequestTime();
    static Json error_msg(int code, const std::string& msg = "您的网络不稳定");
    void Log(const std::string& log);

    // --- server API ---
    void Login(const std::string& uname, const std::string& pwd, Callback callback);
    void Register(const std::string& uname, const std::string& pwd, Callback callback);
    void GetServerList(Callback callback);
    void Login_Server(std::string scode, Callback callback);
    void SetNickname(const std::string& nickname, Callback callback);
    void GetServerTime(Callback callback);
    void GetLevelConfig(Callback callback);
    void UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback);
    void UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                  Callback callback);
    void UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                  const std::string& ext2, Callback callback);
    void GetPM(PMType pmtype, const std::string& country, const std::string& continent,
               Callback callback, bool needsum = false);
    void GetPMHist(PMType pmtype, std::int64_t endtime, const std::string& country,
                   const std::string& continent, Callback callback);
    void LibaoCard(const std::string& card_code, Callback callback);
    void GetMail(std::int64_t lastid, Callback callback);
    void GetNotice(std::int64_t lastid, Callback callback);
    void CheckVersion(int level, StateCallback callback);
    void NewPayOrder(const Order& order, Callback callback);
    void RateToOther(const std::string& appPkg, const std::string& marketPkg);
    void JumpToAppStore();

    // --- cloud save ---
    // T must convert to and from JSON (nlohmann to_json / from_json).
    template <class T>
    void SaveData(const T& playerdata, Callback callback) {
        SaveBlob(SaveDocument::Write(Json(playerdata)), std::move(callback));
    }
    template <class T>
    void LoadData(LoadCallback<T> callback) {
        LoadBlob([callback = std::move(callback)](bool ok, const std::optional<Json>& ret,
                                                  const std::optional<Json>& record) {
            if (!callback)
                return;
            if (!record) {
                callback(ok, ret, std::nullopt);
                return;
            }
            std::optional<T> value;
            try {
                value = record->get<T>();
            } catch (const std::exception& e) {  // from_json reports by throwing
                engine::Log::error(std::string("LoadData: the saved record does not read: ") +
                                   e.what());
                return;
            }
            callback(ok, ret, value);
        });
    }

    // The engine's platform number: 11 Android, 8 iOS, 13 desktop Linux.
    static int PlatformCode();

private:
    Network();

    using RecordCallback = std::function<void(bool ok, const std::optional<Json>& ret,
                                              const std::optional<Json>& record)>;
    void SaveBlob(const std::string& blob, Callback callback);
    void LoadBlob(RecordCallback callback);
    // Signs `form` and sends it to url + query with `retry` retries.
    void Send(const std::string& url, Form form, int retry, Callback callback,
              const std::vector<std::string>& filter = {}, std::optional<Form> body = {});
    std::string GameServerUrl(const char* path) const;
};

}  // namespace ZorvelFW
