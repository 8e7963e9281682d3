/*
 * Turns a required child's failed lookup into a log entry and a status that later failures leave
 * alone.
 */
#include "game/shell/ChildFinder.h"

#include "engine/core/Log.h"

namespace glintora {

void ChildFinder::Missing(std::string_view path, bool objectFound, const std::string& type) {
    std::string message =
        owner_ + ": " +
        (objectFound ? "child '" + std::string(path) + "' has no " + type
                     : "missing child '" + std::string(path) + "' (" + type + ")");
    // Logged first, because storing the status moves the message away.
    engine::Log::error(message);
    if (status_.ok())
        status_ = engine::makeError(std::move(message));
}

}  // namespace glintora
