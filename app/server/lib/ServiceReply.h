#pragma once

// What a handler answers: a JSON value that the server signs and sends with
// status 200, or an HTTP error sent as plain text (unknown action, internal
// failure), which the client treats like a network failure.

#include <nlohmann/json.hpp>
#include <string>

namespace refserver {

struct ServiceReply {
    int status = 200;
    nlohmann::json body;  // status 200: the reply; otherwise unused
    std::string error;    // status != 200: the text of the answer

    static ServiceReply ok(nlohmann::json body) { return {200, std::move(body), {}}; }
    static ServiceReply code(int code) { return ok(nlohmann::json{{"code", code}}); }
    static ServiceReply notFound() { return {404, {}, "unknown action"}; }
    static ServiceReply failure(std::string message) { return {500, {}, std::move(message)}; }
};

}  // namespace refserver
