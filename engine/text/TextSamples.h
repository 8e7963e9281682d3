#pragma once

// One sample line per interface language (the twelve text columns, Russian
// included) plus colour emoji: what the text path must draw with no missing
// glyph. Used by the sample sheet and the tests.

#include <span>
#include <string_view>

#include "engine/render/DrawList.h"

namespace engine {

struct LanguageSample {
    std::string_view code;  // the language column's name
    int language;           // the language index the text uses
    std::string_view text;
};

class TextSamples {
public:
    static std::span<const LanguageSample> all();
    // The samples laid out one per row over a width x height target.
    static DrawList sheet(int width, int height);
};

}  // namespace engine
