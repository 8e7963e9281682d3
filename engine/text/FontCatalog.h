#pragma once

// Where the system's font files are. The game draws every language with the
// Noto families: Noto Sans (Latin, Vietnamese, Cyrillic), Noto Sans Thai,
// Noto Sans CJK (one .ttc holding the Japanese, Korean, simplified,
// traditional and Hong Kong faces, chosen by index) and Noto Color Emoji.
// Each face is first looked for at its Debian package path (a stat, where
// asking fontconfig meant loading its whole configuration at every start);
// only faces not there are asked of fontconfig, which is then opened.

#include <array>
#include <optional>
#include <string>

namespace engine {

enum class FontFace { Latin, Thai, CjkJP, CjkKR, CjkSC, CjkTC, CjkHK, Emoji };
inline constexpr int kFontFaceCount = 8;

struct FontFile {
    std::string path;
    long index = 0;  // face index inside a collection (.ttc)
};

class FontCatalog {
public:
    // Looks every face up once: the package paths, then fontconfig for any
    // face not found there.
    static FontCatalog discover();
    // Every face as fontconfig alone names it (empty slots where it does
    // not know the family or cannot be loaded).
    static FontCatalog discoverThroughFontconfig();

    // The file for a face in a weight; bold falls back to regular where a
    // family has no bold file (the emoji font). nullopt when not installed.
    const std::optional<FontFile>& file(FontFace face, bool bold, bool italic) const;

    static const char* familyName(FontFace face);

private:
    // [face][bold][italic]
    std::array<std::array<std::array<std::optional<FontFile>, 2>, 2>, kFontFaceCount> files_;
};

}  // namespace engine
