#pragma once

// Reads the SDK's settings resource from the content folder: "<root>/<name>.json".
// The root is, first match wins: SetRoot, $GLINTORA_CONTENT_DIR,
// $GLINTORA_SOURCE_DIR/content, the source tree's content/ at build time.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ZorvelSDK {

class SDKResources {
public:
    static void SetRoot(std::filesystem::path root);
    static void ResetRoot();
    static std::filesystem::path Root();
    // The resource's text, or nothing when it does not exist or cannot be read.
    static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace ZorvelSDK
