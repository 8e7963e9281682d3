#pragma once

// Start-up's reading of the six save files. A save that exists but does
// not decode (damaged, cut short, written by another program) must neither
// stop the game nor be lost: it is moved aside as NAME.corrupt-<unix
// seconds> in the same folder, an error is logged, and it reads as absent,
// so the game carries on with the defaults a first start would use.

#include <array>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/core/SaveFormat.h"
#include "game/core/Tool.h"

namespace glintora {

class LocalSaves {
public:
    // The object saved at `path`, or none when the file is absent or was
    // set aside.
    template <Savable T>
    static std::optional<T> Load(const std::string& path) {
        auto loaded = Tool::UniversalLoadDataByBF<T>(path);
        if (loaded)
            return std::move(loaded).value();
        SetAside(path, loaded.error().message);
        return std::nullopt;
    }

    // Moves the unreadable file at `path` to NAME.corrupt-<unix seconds>
    // (NAME.corrupt-<seconds>-<n> when that name is taken). Returns the new
    // path, or "" when the move failed (logged as well).
    static std::string SetAside(const std::string& path, const std::string& why);

    // Removes the hidden temporary files that saves interrupted by a kill
    // leave beside the six save files (".NAME.tmp.<pid>.<n>") whose writing
    // process is gone. Returns how many were removed.
    static int RemoveStaleTemporaries();

    // The six save files' paths, in the data directory chosen now.
    static std::array<std::string, 6> SaveFiles();
};

}  // namespace glintora
