/*
 * Logs a path in absolute form; the error_code overload reports a failed conversion without
 * throwing, and the path is then logged as given.
 */
#include "game/core/Tool.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace glintora {

// ---- Save files ------------------------------------------------------------

void Tool::LogSaved(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    engine::Log::info(ec ? path : full.string());
}

}  // namespace glintora
