/*
 * Holds a transfer's results for its caller; the service fills them in.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/net/CurlHandles.h"

namespace engine {

WebRequest::WebRequest(HttpRequest request) : request_(std::move(request)) {}
// Defined here because destroying curl_ needs the complete CurlState.
WebRequest::~WebRequest() = default;

std::string WebRequest::takeBody() {
    std::string out;
    out.swap(body_);
    return out;
}

// Stored names are lowercase, so the requested name is lowered before the lookup.
std::optional<std::string> WebRequest::header(std::string_view name) const {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = headers_.find(key);
    if (it == headers_.end())
        return std::nullopt;
    return it->second;
}

}  // namespace engine
