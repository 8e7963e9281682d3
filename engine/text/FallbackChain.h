#pragma once

// The order in which faces are asked for a code point, per interface
// language. Chinese, Japanese and Korean put their own CJK face first, so a
// line of their text (punctuation and Latin included) is one run in one face
// with the regional glyph shapes; every other language starts with Noto Sans
// and reaches CJK text (language names in the settings list) through the
// simplified face. Thai comes before the CJK faces because it is a fallback
// for Thai letters only. Emoji is always last: the emoji font also claims the
// space, digits and '#', which must come from the text faces.

#include <array>

#include "engine/text/FontCatalog.h"

namespace engine {

class FallbackChain {
public:
    static constexpr int kLength = 4;
    using Faces = std::array<FontFace, kLength>;

    // `language` is the game's language index (0 CN, 1 EN, 2 TW, 3 VN, 4 ES,
    // 5 KR, 6 ID, 7 DE, 8 TH, 9 JP, 10 FR); any other number reads as English.
    static Faces forLanguage(int language);
    // The CJK face whose regional shapes a language uses.
    static FontFace cjkFace(int language);
};

}  // namespace engine
