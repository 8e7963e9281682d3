// Network's transport: the three Post layers, signing a request into its URL,
// the resumable download and the remote log.

#include "game/server/Network.h"

#include <algorithm>

#include "engine/net/WebRequestService.h"
#include "engine/platform/Application.h"
#include "game/server/FileDownload.h"
#include "game/server/NetworkReplies.h"
#include "game/server/ZvlFW.h"

namespace ZorvelFW {

using namespace NetworkReplies;

// The lowest layer: one request, no retry and no look at the reply's content. The callback's text
// is the body on success and the error's description on failure.
void Network::Post(const std::string& url, const std::optional<Form>& form, TextCallback callback) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    if (form)
        request.form = *form;
    request.timeout = std::chrono::seconds(Timeout);
    request.connectTimeout = std::chrono::seconds(Timeout);
    engine::WebRequestService::instance().send(
        std::move(request), [callback = std::move(callback)](engine::WebRequest& done) {
            // An empty callback is allowed, for requests whose outcome nobody waits for.
            if (!callback)
                return;
            if (!done.succeeded()) {
                callback(false, done.error());
                return;
            }
            callback(true, done.body());
        });
}

// The middle layer turns reply text into JSON. The time must be the one the request was signed
// with, because the reply is checked against it.
void Network::Post(const std::string& url, std::int64_t time, const std::optional<Form>& form,
                   Callback callback) {
    Post(url, form, [time, callback = std::move(callback)](bool ok, const std::string& text) {
        if (!ok) {
            Call(callback, false, error_msg(ErrorCode::NoNetwork));
            return;
        }
        auto reply = Signing::CheckReply(text, time, Config::Key);
        // With no callback made, the retry layer above hears nothing either, so such a reply is
        // not asked for again.
        if (reply.status == Signing::ReplyStatus::BadJson) {
            // A signed reply that does not parse ends the request without a callback.
            engine::Log::error("Http_to_JObject: the reply's JSON does not parse");
            return;
        }
        // Every other status is passed on as a success, so only transport failures are retried.
        Call(callback, true, Http_to_JObject(text, time));
    });
}

namespace {

// One state is shared by all attempts of a request; each pending reply handler holds a reference,
// which keeps it alive until the last one is done.
struct RetryState {
    std::string url;
    std::int64_t time = 0;
    std::optional<Form> form;
    // Attempts still allowed after the current one.
    int retry = 0;
    bool isComplete = false;
    Network::Callback callback;
};

// Posts once and, on failure, calls itself from the reply handler. With retry 5 the count runs 5,
// 4, 3, 2, 1, 0, which makes six posts before the failure is reported. The Network is held by
// reference and must outlive them all.
void Attempt(Network& network, const std::shared_ptr<RetryState>& state) {
    network.Post(state->url, state->time, state->form,
                 [&network, state](bool ok, const std::optional<Json>& result) {
                     if (state->isComplete)
                         return;
                     if (ok) {
                         // Set before the callback runs, so that nothing arriving afterwards can
                         // call the caller a second time.
                         state->isComplete = true;
                         Call(state->callback, true, result);
                         return;
                     }
                     if (state->retry > 0) {
                         // The next attempt starts at once, with the same URL and time, so the
                         // signature made in Send still fits.
                         --state->retry;
                         Attempt(network, state);
                         return;
                     }
                     state->isComplete = true;
                     Call(state->callback, false, result);
                 });
}

}  // namespace

void Network::Post(const std::string& url, std::int64_t time, int retry,
                   const std::optional<Form>& form, Callback callback) {
    auto state = std::make_shared<RetryState>();
    state->url = url;
    state->time = time;
    state->form = form;
    state->retry = retry;
    state->callback = std::move(callback);
    Attempt(*this, state);
}

void Network::DownloadFile(const std::string& url, const std::string& filePath,
                           ProgressCallback callBack) {
    host().StartRoutine(FileDownload::Start(url, filePath, std::move(callBack)));
}

void Network::Send(const std::string& url, Form form, int retry, Callback callback,
                   const std::vector<std::string>& filter, std::optional<Form> body) {
    // One time value serves both the signed query and the check of the reply; reading the clock
    // twice could make the two differ.
    const std::int64_t time = RequestTime();
    form.emplace_back("time", std::to_string(time));
    std::string query = Form_to_Http(form, filter);
    Post(url + query, time, retry, body, std::move(callback));
}

// The parts are joined as they are, so the root must end in "/". It is read on each call, so a
// request goes to the server chosen at that moment.
std::string Network::GameServerUrl(const char* path) const {
    return ServerConfig::cur_serverurl + path + userdata.paramsip;
}

namespace {

// The longest URL a log request is given: servers refuse longer request
// targets (414), and the line then would be lost after every retry.
constexpr std::size_t kMaxLogUrl = 8000;

// The longest prefix of `text` whose escaped form takes at most `room` bytes,
// cut between UTF-8 characters (a stray byte counts as a character).
std::string_view FitEscaped(std::string_view text, std::size_t room) {
    std::size_t used = 0, end = 0;
    while (end < text.size()) {
        auto lead = static_cast<unsigned char>(text[end]);
        // The lead byte gives the length: 0x41 means 1, 0xC3 means 2, 0xE6 means 3. A continuation
        // byte without a lead is below 0xC0 and counts as 1.
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A character cut off by the end of the text must not be read past it.
        length = std::min(length, text.size() - end);
        for (std::size_t k = 1; k < length; ++k) {
            // A byte that does not continue the character ends it early: 0xE6 followed by "a"
            // counts as one byte, and "a" is looked at next.
            if ((static_cast<unsigned char>(text[end + k]) & 0xC0) != 0x80) {
                length = k;
                break;
            }
        }
        std::size_t cost = Signing::EscapeValue(text.substr(end, length)).size();
        // A character is taken whole or not at all, so used never exceeds room.
        if (used + cost > room)
            break;
        used += cost;
        end += length;
    }
    return text.substr(0, end);
}

}  // namespace

void Network::Log(const std::string& log) {
    Form form{
        {"pid", std::to_string(PlatformCode())},    {"sdk", "2"},
        {"ver", engine::Application::version()},    {"pname", engine::Application::identifier()},
        {"pkgver", engine::Application::version()}, {"log", ""}};
    // What the URL takes besides the line: the root, the other fields, the
    // time and the signature.
    Form probe = form;
    // Send adds the time itself, so it goes only into the probe; form must keep "log" as its last
    // field for the back() below.
    probe.emplace_back("time", std::to_string(RequestTime()));
    const std::size_t fixed = Config::log.size() + Form_to_Http(probe).size() + 8;
    // Both sizes are unsigned: without the test, a fixed part longer than the limit would wrap
    // round to a huge room instead of 0.
    const std::size_t room = kMaxLogUrl > fixed ? kMaxLogUrl - fixed : 0;
    form.back().second = std::string(FitEscaped(log, room));
    Send(Config::log, std::move(form), 5, nullptr);
}

}  // namespace ZorvelFW
