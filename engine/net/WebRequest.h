#pragma once

// One transfer of the WebRequestService: its request, the body received so far
// (readable while it runs, for downloads that write as they go), the response
// headers and, once done, the outcome. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace engine {

class WebRequest {
public:
    using Completion = std::function<void(WebRequest&)>;

    explicit WebRequest(HttpRequest request);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    const HttpRequest& request() const { return request_; }

    bool isDone() const { return done_; }
    bool isCancelled() const { return cancelled_; }
    // Done, no network error and an HTTP status below 400.
    bool succeeded() const { return done_ && error_.empty(); }
    // The HTTP status of the answer (0 before one arrived or without one).
    long status() const { return status_; }
    // Why the transfer failed: the network error, or "HTTP <status>"; "" on success.
    const std::string& error() const { return error_; }

    // The body bytes received and not yet taken.
    const std::string& body() const { return body_; }
    // Hands over the bytes received so far and forgets them.
    std::string takeBody();
    // Every body byte received, taken or not.
    std::uint64_t bytesReceived() const { return received_; }

    // A header of the final answer, by case-insensitive name.
    std::optional<std::string> header(std::string_view name) const;

private:
    friend class WebRequestService;
    friend struct WebRequestCallbacks;
    struct CurlState;

    HttpRequest request_;
    Completion completion_;
    std::unique_ptr<CurlState> curl_;
    bool done_ = false;
    bool cancelled_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
    std::uint64_t received_ = 0;
    std::map<std::string, std::string> headers_;  // lowercase names
};

}  // namespace engine
