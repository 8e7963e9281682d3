#pragma once

// Where a play script's commands come from. A file is read and checked
// whole when it is opened, so a malformed line refuses the script before
// anything runs; a stream (standard input, for a driver program) is read a
// line at a time, as it arrives, and a malformed line is reported when it
// is reached.

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/glintora/script/ScriptCommand.h"
#include "engine/core/Result.h"

namespace glintora {

class ScriptSource {
public:
    virtual ~ScriptSource() = default;

    // The next command; nothing once the script has ended; the error of a
    // malformed line ("line N: ...").
    virtual engine::Result<std::optional<ScriptCommand>> next() = 0;

    // A file, or standard input for "-".
    static engine::Result<std::unique_ptr<ScriptSource>> open(const std::string& file);
    // Checked whole, like a file.
    static engine::Result<std::unique_ptr<ScriptSource>> fromText(const std::string& text);
    // Read as it arrives; `in` must outlive the source.
    static std::unique_ptr<ScriptSource> fromStream(std::istream& in);
};

}  // namespace glintora
