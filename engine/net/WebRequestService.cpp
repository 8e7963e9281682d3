/*
 * Runs HTTP transfers on one libcurl multi handle without blocking the caller. send configures an
 * easy handle and puts the request in active_; poll drives the transfers, during which the
 * callbacks append body bytes and headers to the request, then finish records each outcome.
 * Requests that send refuses wait in failed_, so their completions also come from poll. The lists
 * share ownership of the requests, which keeps the raw pointers given to libcurl valid while a
 * transfer runs.
 */
#include "engine/net/WebRequestService.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/CurlHandles.h"

namespace engine {
namespace {

CURLM* multiOf(void* p) {
    return static_cast<CURLM*>(p);
}

const CurlLibrary& lib() {
    return CurlLibrary::get();
}

// Also strips the line ending libcurl leaves on header lines: " text/html\r\n" becomes
// "text/html". The casts matter because isspace is undefined for negative char values.
std::string trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

// Percent-encodes names and values so that separators inside them stay data: the pairs a = "1 2"
// and b = "x&y" give "a=1%202&b=x%26y".
std::string formBody(CURL* easy, const HttpRequest& request) {
    std::string body;
    for (const auto& [name, value] : request.form) {
        // Every pair adds at least '=', so a non-empty body reliably means that a pair came
        // before, even one with an empty name.
        if (!body.empty())
            body += '&';
        char* n = lib().easyEscape(easy, name.data(), static_cast<int>(name.size()));
        char* v = lib().easyEscape(easy, value.data(), static_cast<int>(value.size()));
        if (n != nullptr)
            body += n;
        body += '=';
        if (v != nullptr)
            body += v;
        // Strings from curl_easy_escape belong to libcurl's allocator and must go back through
        // curl_free, which accepts null.
        lib().free(n);
        lib().free(v);
    }
    return body;
}

}  // namespace

// libcurl callbacks: plain functions with C linkage-compatible signatures.
struct WebRequestCallbacks {
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        size_t n = size * count;
        request->body_.append(data, n);
        request->received_ += n;
        // Any count other than the one offered would make libcurl abort the transfer.
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        size_t n = size * count;
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            // A status line: interim answers (100 Continue) and redirects each
            // bring their own header block; keep only the last one.
            request->headers_.clear();
            // In "HTTP/1.1 200 OK" the digits start after the first space and from_chars stops at
            // the next one, giving 200. If no number follows, status stays 0.
            auto space = line.find(' ');
            if (space != std::string_view::npos) {
                long status = 0;
                auto digits = line.substr(space + 1);
                std::from_chars(digits.data(), digits.data() + digits.size(), status);
                request->status_ = status;
            }
            return n;
        }
        auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return n;
        std::string name = trim(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A repeated header name overwrites the earlier value, so the last one wins.
        request->headers_[name] = trim(line.substr(colon + 1));
        return n;
    }
};

// libcurl is opened with the first request, not here: the frame loop polls
// the service from the first frame, and a start that sends nothing should not
// load the library.
WebRequestService::WebRequestService() = default;

// Each easy handle leaves the multi handle before it is freed, and the multi handle goes last.
// Completions of unfinished requests are not called.
WebRequestService::~WebRequestService() {
    for (auto& request : active_) {
        if (request->curl_)
            lib().multiRemove(multiOf(multi_), request->curl_->easy.get());
        request->curl_.reset();
    }
    active_.clear();
    if (multi_)
        lib().multiCleanup(multiOf(multi_));
}

WebRequestService& WebRequestService::instance() {
    static WebRequestService service;
    return service;
}

// Returns a handle in every case. A refused request comes back already done with its error set,
// and its completion waits for the next poll, so callers need only one failure path.
std::shared_ptr<WebRequest> WebRequestService::send(HttpRequest request,
                                                    WebRequest::Completion onDone) {
    auto handle = std::make_shared<WebRequest>(std::move(request));
    handle->completion_ = std::move(onDone);
    if (!lib().usable()) {
        handle->done_ = true;
        handle->error_ = std::string("web requests are unavailable: ") + lib().error;
        failed_.push_back(handle);  // reported from the next poll, like any failure
        return handle;
    }
    if (!multi_)
        multi_ = lib().multiInit();
    handle->curl_ = std::make_unique<WebRequest::CurlState>();
    auto& curl = *handle->curl_;
    curl.easy.reset(lib().easyInit());
    CURL* easy = curl.easy.get();
    const HttpRequest& r = handle->request_;

    // Resetting curl_ frees the easy handle and any header list attached to it. It is used only
    // while the easy handle is outside the multi handle, so no removal is needed first.
    auto fail = [&](std::string message) {
        handle->done_ = true;
        handle->error_ = std::move(message);
        handle->curl_.reset();
        // Reported like any other failure: from the next poll, never from inside send.
        failed_.push_back(handle);
        return handle;
    };
    if (easy == nullptr || multi_ == nullptr)
        return fail("cannot create a transfer");
    if (!r.url.starts_with("http://") && !r.url.starts_with("https://")) {
        return fail("unsupported address (http and https only)");
    }

    lib().easySetopt(easy, CURLOPT_URL, r.url.c_str());
    // The way back from a libcurl message to its request: poll reads this pointer and looks it up
    // in active_.
    lib().easySetopt(easy, CURLOPT_PRIVATE, handle.get());
    lib().easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    lib().easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl writes into this buffer during the transfer, so it lives in CurlState beside the
    // easy handle.
    lib().easySetopt(easy, CURLOPT_ERRORBUFFER, curl.errorBuffer);
    lib().easySetopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestCallbacks::onBody);
    lib().easySetopt(easy, CURLOPT_WRITEDATA, handle.get());
    lib().easySetopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestCallbacks::onHeader);
    lib().easySetopt(easy, CURLOPT_HEADERDATA, handle.get());
    // Certificates and host names are always verified.
    lib().easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    lib().easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty())
        lib().easySetopt(easy, CURLOPT_CAINFO, caFile_.c_str());
    if (r.timeout.count() > 0) {
        lib().easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
    }
    // Zero here leaves libcurl's built-in connect timeout in force; it does not remove the limit.
    if (r.connectTimeout.count() > 0) {
        lib().easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(r.connectTimeout.count()));
    }
    // The two options work as a pair: with the default of 30 seconds, a transfer averaging under 1
    // byte a second for that long is ended.
    if (r.stallTimeout.count() > 0) {
        lib().easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        lib().easySetopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.stallTimeout.count()));
    }

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : r.headers) {
        // libcurl copies the text, so the temporary string may end with this statement.
        headers = lib().slistAppend(headers, (name + ": " + value).c_str());
    }
    switch (r.method) {
        case HttpMethod::Get:
            lib().easySetopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Head:
            lib().easySetopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case HttpMethod::Post: {
            std::string body = formBody(easy, r);
            lib().easySetopt(easy, CURLOPT_POST, 1L);
            // The size has to be set before COPYPOSTFIELDS, which uses it to decide how many bytes
            // to copy. The copy lets body end with this block.
            lib().easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(body.size()));
            lib().easySetopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
            // No "Expect: 100-continue" round trip for large bodies.
            headers = lib().slistAppend(headers, "Expect:");
            break;
        }
    }
    // libcurl does not copy the list, so CurlState owns it until the transfer is over.
    curl.headers.reset(headers);
    if (headers != nullptr)
        lib().easySetopt(easy, CURLOPT_HTTPHEADER, headers);

    if (lib().multiAdd(multiOf(multi_), easy) != CURLM_OK) {
        return fail("cannot start the transfer");
    }
    active_.push_back(handle);
    return handle;
}

// Null, already cancelled and already reported requests are ignored. Clearing completion_ also
// releases whatever the callback captured.
void WebRequestService::cancel(const std::shared_ptr<WebRequest>& request) {
    if (!request || request->cancelled_)
        return;
    if (auto f = std::find(failed_.begin(), failed_.end(), request); f != failed_.end()) {
        failed_.erase(f);  // refused by send and not yet reported
        request->cancelled_ = true;
        request->completion_ = nullptr;
        return;
    }
    auto it = std::find(active_.begin(), active_.end(), request);
    if (it == active_.end())
        return;
    // The easy handle must leave the multi handle before reset frees it.
    if (request->curl_)
        lib().multiRemove(multiOf(multi_), request->curl_->easy.get());
    request->curl_.reset();
    request->done_ = true;
    request->cancelled_ = true;
    request->error_ = "cancelled";
    request->completion_ = nullptr;
    active_.erase(it);
}

// Turns libcurl's result into the request's status and error, then releases the handles.
// Everything read from the easy handle or the error buffer must be taken before curl_ is reset.
void WebRequestService::finish(WebRequest& request, int curlCode) {
    CURL* easy = request.curl_->easy.get();
    long status = 0;
    lib().easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request.status_ = status;
    // The error buffer has the more specific text but may be empty, in which case the generic text
    // for the code is used. A completed transfer with status 404 gets "HTTP 404", so succeeded()
    // is false for it too.
    if (curlCode != CURLE_OK) {
        const char* detail = request.curl_->errorBuffer;
        request.error_ =
            *detail != '\0' ? detail : lib().easyStrerror(static_cast<CURLcode>(curlCode));
    } else if (status >= 400) {
        request.error_ = "HTTP " + std::to_string(status);
    }
    request.done_ = true;
    lib().multiRemove(multiOf(multi_), easy);
    request.curl_.reset();
}

void WebRequestService::poll() {
    std::vector<std::shared_ptr<WebRequest>> completed;
    // Swapping empties failed_, so a request refused during a callback below is reported by the
    // next poll and cannot prolong this one.
    completed.swap(failed_);
    if (!active_.empty()) {
        int running = 0;
        lib().multiPerform(multiOf(multi_), &running);
        int queued = 0;
        while (CURLMsg* msg = lib().multiInfoRead(multiOf(multi_), &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            void* user = nullptr;
            lib().easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &user);
            auto* raw = static_cast<WebRequest*>(user);
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [raw](const auto& p) { return p.get() == raw; });
            if (it == active_.end())
                continue;
            // The result is passed by value because finish removes the handle, after which
            // libcurl's message is no longer valid. The active_ entry keeps the request alive
            // until completed shares it.
            finish(*raw, msg->data.result);
            completed.push_back(*it);
            active_.erase(it);
        }
    }
    // Callbacks run after the bookkeeping, so that they may send and cancel freely.
    for (auto& request : completed) {
        if (request->cancelled_)
            continue;
        // Moved to a local so that the callback's captures are released after the call, even if
        // they hold the request itself. The explicit null is needed because a moved-from
        // std::function has an unspecified state.
        auto completion = std::move(request->completion_);
        request->completion_ = nullptr;
        if (completion)
            completion(*request);
    }
}

void WebRequestService::wait(std::chrono::milliseconds limit) {
    // A refused request is ready to report, so sleeping would only delay its completion.
    if (failed_.empty()) {
        if (multi_)
            lib().multiPoll(multiOf(multi_), nullptr, 0, static_cast<int>(limit.count()), nullptr);
        else
            std::this_thread::sleep_for(limit);  // nothing was ever sent: nothing to wake for
    }
    poll();
}

}  // namespace engine
