/*
 * Sets up the one Network object with its host, and supplies the basics that requests build on:
 * the platform number, the request clock, error objects and the reading of replies.
 * Http_to_JObject leaves the checking to Signing::CheckReply and reduces its outcome to parsed
 * JSON or nothing, so the reason for a rejected reply is found just in the log.
 */
#include "game/server/Network.h"

#include <chrono>

#include "engine/net/WebRequestService.h"
#include "engine/platform/Application.h"
#include "game/server/ZvlFW.h"

namespace ZorvelFW {

using Json = nlohmann::json;

std::string Network::Order::ToString() const {
    return sdk + "||" + scode + "||" + username + "||" + std::to_string(setup) + "||" + channel +
           "||" + version + "||" + order + "||" + openid + "||" + libaoid;
}

Network& Network::instance() {
    static Network network;
    host().AttachToScene();
    return network;
}

ZvlFW& Network::host() {
    static ZvlFW zvl;
    return zvl;
}

Network::Network() {
    Config::EnsureLoaded();
    if (!Config::CaFile.empty())
        engine::WebRequestService::instance().setCaFile(Config::CaFile);
    // Creating the host inside this constructor makes it finish first, so at exit it is destroyed
    // after the Network object. It also means that ZvlFW's constructor must not call instance(),
    // which would re-enter a static that is still being initialized.
    host();
}

int Network::PlatformCode() {
    const std::string platform = engine::Application::platform();
    if (platform == "Android")
        return 11;
    if (platform == "IPhonePlayer")
        return 8;
    return 13;
}

std::int64_t Network::GetCurTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Network::RequestTime() {
    return GetCurTime() + Config::TimeOffset;
}

Json Network::error_msg(int code, const std::string& msg) {
    return Json{{"errorcode", code}, {"error", msg}};
}

std::optional<Json> Network::Http_to_JObject(std::string_view result, std::int64_t time) {
    auto reply = Signing::CheckReply(result, time, Config::Key);
    switch (reply.status) {
        case Signing::ReplyStatus::Ok:
            return std::move(reply.json);
        case Signing::ReplyStatus::Empty:
            engine::Log::error("Http_to_JObject 结果为空");
            break;
        case Signing::ReplyStatus::Malformed:
            engine::Log::error("Http_to_JObject 错误");
            break;
        case Signing::ReplyStatus::BadSignature:
            engine::Log::error("Http_to_JObject 校验失败");
            break;
        case Signing::ReplyStatus::BadJson:
            engine::Log::error("Http_to_JObject: the reply's JSON does not parse");
            break;
    }
    return std::nullopt;
}

}  // namespace ZorvelFW
