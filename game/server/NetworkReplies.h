#pragma once

// What the request handlers of Network share: reading reply members, calling
// back, and the reply handling most requests follow. Used only by Network's
// own sources.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "game/server/Network.h"

namespace ZorvelFW::NetworkReplies {

using Json = nlohmann::json;

// A reply member as text: strings as they are, numbers and booleans in their
// JSON form, anything else (or a missing member) as "".
inline std::string Text(const Json& ret, const char* name) {
    auto it = ret.find(name);
    if (it == ret.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number() || it->is_boolean())
        return it->dump();
    return {};
}

// A reply member as an integer: a JSON integer, or a string holding one.
inline std::optional<std::int64_t> Int(const Json& ret, const char* name) {
    auto it = ret.find(name);
    if (it == ret.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_number_float())
        return static_cast<std::int64_t>(it->get<double>());
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc{} && end == s.data() + s.size())
            return v;
    }
    return std::nullopt;
}

inline bool Has(const Json& ret, const char* name) {
    auto it = ret.find(name);
    return it != ret.end() && !it->is_null();
}

inline void Call(const Network::Callback& cb, bool ok, const std::optional<Json>& ret) {
    if (cb)
        cb(ok, ret);
}

inline void Fail(const Network::Callback& cb, int code, const std::string& msg) {
    Call(cb, false, Network::error_msg(code, msg));
}

inline const std::string kUnstable = "您的网络不稳定";
inline const std::string kDisconnected = "您的网络不稳定，与服务器断开连接";

// The reply handling most requests share: a failed request reaches the caller
// with the transport's own result, an empty reply ends the request without a
// callback, and a present reply goes to `handle(ret, callback)`.
template <class Handle>
Network::Callback OnReply(Network::Callback callback, Handle handle) {
    return [callback = std::move(callback), handle = std::move(handle)](
               bool ok, const std::optional<Json>& ret) {
        if (!ok) {
            Call(callback, false, ret);
            return;
        }
        if (!ret)
            return;
        handle(ret, callback);
    };
}

// As above, but a failed request reaches the caller as a NoNetwork error with `lost`.
template <class Handle>
Network::Callback OnReply(Network::Callback callback, const std::string& lost, Handle handle) {
    return [callback = std::move(callback), lost, handle = std::move(handle)](
               bool ok, const std::optional<Json>& ret) {
        if (!ok) {
            Fail(callback, ErrorCode::NoNetwork, lost);
            return;
        }
        if (!ret)
            return;
        handle(ret, callback);
    };
}

}  // namespace ZorvelFW::NetworkReplies
