#pragma once

// Where the system's font files are. The game draws every language with the
// Noto families: Noto Sans (Latin, Vietnamese, Cyrillic), Noto Sans Thai,
// Noto Sans CJK (one .ttc holding the Japanese, Korean, simplified,
// traditional and Hong Kong faces, chosen by index) and Noto Color Emoji.
// They are found through fontconfig; when fontconfig does not know a family
// the Debian package paths are tried, so a machine with the packages but a
// stale font cache still draws.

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
    // Looks every face up once (fontconfig is slow to ask).
    static FontCatalog discover();

    // The file for a face in a weight; bold falls back to regular where a
    // family has no bold file (the emoji font). nullopt when not installed.
    const std::optional<FontFile>& file(FontFace face, bool bold, bool italic) const;

    static const char* familyName(FontFace face);

private:
    // [face][bold][italic]
    std::array<std::array<std::array<std::optional<FontFile>, 2>, 2>, kFontFaceCount> files_;
};

}  // namespace engine
