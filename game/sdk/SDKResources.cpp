/*
 * Locates the content folder and reads a settings text from it. LoadText asks Root on each call,
 * so a change made through SetRoot, ResetRoot or the environment applies to the next read.
 */
#include "game/sdk/SDKResources.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace ZorvelSDK {

namespace {

std::mutex rootMutex;
std::optional<std::filesystem::path> explicitRoot;

}  // namespace

void SDKResources::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(rootMutex);
    explicitRoot = std::move(root);
}

void SDKResources::ResetRoot() {
    std::lock_guard lock(rootMutex);
    explicitRoot.reset();
}

std::filesystem::path SDKResources::Root() {
    {
        // The path is copied while the lock is held, so a concurrent SetRoot cannot change it
        // halfway.
        std::lock_guard lock(rootMutex);
        if (explicitRoot)
            return *explicitRoot;
    }
    // A variable set to an empty text counts as unset.
    if (const char* dir = std::getenv("GLINTORA_CONTENT_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    if (const char* src = std::getenv("GLINTORA_SOURCE_DIR"); src != nullptr && *src != '\0') {
        return std::filesystem::path(src) / "content";
    }
    return GLINTORA_DEFAULT_CONTENT_DIR;
}

std::optional<std::string> SDKResources::LoadText(std::string_view name) {
    std::ifstream in(Root() / (std::string(name) + ".json"), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

}  // namespace ZorvelSDK
