#pragma once

// What a web request asks for: method, address, form body, headers and its
// time limits. Sent through WebRequestService.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Head };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;  // http:// or https:// only
    // POST body, sent as application/x-www-form-urlencoded (empty body when empty).
    std::vector<std::pair<std::string, std::string>> form;
    std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Range", "bytes=0-"}
    // Limit for the whole transfer; zero means none (long downloads).
    std::chrono::milliseconds timeout{0};
    std::chrono::milliseconds connectTimeout{10000};
    // A transfer that moves less than one byte a second for this long fails,
    // so that a stalled download without an overall limit still ends.
    std::chrono::seconds stallTimeout{30};
};

}  // namespace engine
