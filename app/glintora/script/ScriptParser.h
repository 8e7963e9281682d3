#pragma once

// The play script language, one command a line ("#" starts a comment where
// a word could start, outside a quoted JSON string). Every check that needs
// no running game happens here, so a script file can be refused whole
// before anything runs. docs/script.md describes the language.

#include <optional>
#include <string_view>

#include "app/glintora/script/ScriptCommand.h"
#include "engine/core/Result.h"

namespace glintora {

class ScriptParser {
public:
    // The game runs this many frames a second of game time.
    static constexpr int kFramesPerSecond = 60;
    // What drag and pinch take when the line names no time.
    static constexpr double kDragSeconds = 0.25;
    static constexpr double kPinchSeconds = 0.5;

    // The command of a line; nothing for a blank or comment line; an error
    // "line N: ..." for a malformed one.
    static engine::Result<std::optional<ScriptCommand>> parseLine(std::string_view line,
                                                                  int number);

    // Frames that cover `seconds` of game time (a hair's tolerance keeps
    // 0.3 s at 18 frames, not 19).
    static std::int64_t framesFor(double seconds);
};

}  // namespace glintora
