#pragma once

// Small helpers the level windows share: a language text by id (logged and
// empty when the table has none), a status logged under the window's name,
// and the background music held while an advert plays.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace glintora {

class ScreenText {
public:
    // The interface language's text `id`; "" (and an error line naming
    // `owner`) when there is none.
    static std::string Get(double id, std::string_view owner);
    // Logs a failed status at error level as "owner: message".
    static void Report(const engine::Status& status, std::string_view owner);
    // The music pauses while an advert plays, and goes on where it was.
    static void PauseMusic();
    static void ResumeMusic();
};

}  // namespace glintora
