#pragma once

// Web requests (POST with a form body, GET with any headers such as Range,
// HEAD) run without blocking: transfers advance inside poll(), which the frame
// loop calls once a frame on the main thread, and completions are delivered
// there, from poll(). Certificate and host-name verification are always on;
// setCaFile names the trusted roots (tests use their own CA).
//
// Completion callbacks may send or cancel requests, including their own.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine {

class WebRequestService {
public:
    WebRequestService();
    ~WebRequestService();
    WebRequestService(const WebRequestService&) = delete;
    WebRequestService& operator=(const WebRequestService&) = delete;

    // The process-wide service the frame loop polls.
    static WebRequestService& instance();

    // Starts a transfer. The returned handle can be read while it runs;
    // `onDone` runs once, from poll(), when it ends (not after cancel()).
    std::shared_ptr<WebRequest> send(HttpRequest request, WebRequest::Completion onDone = {});
    // Drops a running transfer; its completion is never called.
    void cancel(const std::shared_ptr<WebRequest>& request);

    // Advances every transfer without blocking and delivers completions.
    void poll();
    // Sleeps until a transfer has something to do or `limit` has passed, then
    // polls. For loops without a frame (tools, tests).
    void wait(std::chrono::milliseconds limit);

    std::size_t activeCount() const { return active_.size(); }

    // A PEM bundle of trusted certificate authorities used instead of the
    // system store for requests sent from now on; "" restores the system store.
    void setCaFile(std::string path) { caFile_ = std::move(path); }
    const std::string& caFile() const { return caFile_; }

private:
    void finish(WebRequest& request, int curlCode);

    void* multi_ = nullptr;  // CURLM*
    std::vector<std::shared_ptr<WebRequest>> active_;
    std::vector<std::shared_ptr<WebRequest>> failed_;  // refused by send, reported by poll
    std::string caFile_;
};

}  // namespace engine
