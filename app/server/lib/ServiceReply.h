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
    // The request changed what the server holds (an account made, a save
    // stored, a code spent): an identical resend gets this same answer
    // instead of being handled again. Answers that changed nothing are not
    // kept; a resend of those is simply handled again, with the same outcome.
    bool changedState = false;

    static ServiceReply ok(nlohmann::json body) { return {200, std::move(body), {}, false}; }
    static ServiceReply changed(nlohmann::json body) { return {200, std::move(body), {}, true}; }
    static ServiceReply code(int code) { return ok(nlohmann::json{{"code", code}}); }
    static ServiceReply notFound() { return {404, {}, "unknown action", false}; }
    static ServiceReply failure(std::string message) {
        return {500, {}, std::move(message), false};
    }
    // Over a rate limit: the client takes it as a failed transfer and tries again.
    static ServiceReply tooMany() { return {429, {}, "too many requests, try again later", false}; }
};

}  // namespace refserver
