#pragma once

// The URL schemes of one app entry of ZorvelSettings.

#include <optional>
#include <string>
#include <vector>

namespace ZorvelSDK {

class UrlSchemes {
public:
    // No list given: a new empty one.
    explicit UrlSchemes(std::optional<std::vector<std::string>> schemes = std::nullopt)
        : list(schemes ? std::move(*schemes) : std::vector<std::string>{}) {}

    std::vector<std::string>& Schemes() { return list; }
    const std::vector<std::string>& Schemes() const { return list; }
    void SetSchemes(std::vector<std::string> value) { list = std::move(value); }

    std::vector<std::string> list;

    friend bool operator==(const UrlSchemes&, const UrlSchemes&) = default;
};

}  // namespace ZorvelSDK
