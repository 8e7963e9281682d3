#pragma once

// Whole-file reads and crash-safe whole-file replacement. A write goes to a
// fresh temporary file in the same directory, is flushed to storage, renamed
// over the target and the directory entry flushed too: whatever happens
// midway (the process killed, the machine losing power, the disk full), the
// target holds either its old content or the new one, never a mix or nothing.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class AtomicFile {
public:
    // Replaces the file at `path` (or creates it) with `bytes`. The directory
    // must exist. A failed write leaves the old file and no temporary behind.
    static Status write(const std::string& path, std::string_view bytes);

    // The whole content of the file at `path`; nullopt when there is none.
    static Result<std::optional<std::string>> read(const std::string& path);
};

}  // namespace engine
