#pragma once

// Open fonts by face, weight and pixel size, with per-font caches of glyph
// coverage and advances (SDL_ttf asks FreeType each time, and the fallback
// chain asks for every code point of every text).

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/FontCatalog.h"

namespace engine {

struct LoadedFont {
    TTF_Font* font = nullptr;
    FontFace face = FontFace::Latin;
    int pixelSize = 0;   // the size asked for
    float scale = 1;     // drawn size / rendered size (the emoji font has one bitmap strike)
    float ascent = 0;    // in drawn pixels
    float lineSkip = 0;  // in drawn pixels
    bool provides(char32_t cp);
    float advance(char32_t cp);  // in drawn pixels

    // Coverage is shared by every size of one file (filled lazily).
    std::unordered_map<char32_t, bool>* coverage = nullptr;
    std::unordered_map<char32_t, float> advances;
};

class FontCache {
public:
    explicit FontCache(FontCatalog catalog);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // nullptr when the face is not installed or cannot be opened (logged once).
    LoadedFont* get(FontFace face, bool bold, bool italic, int pixelSize);
    const FontCatalog& catalog() const { return catalog_; }

    // The emoji font's only bitmap strike, in pixels per em.
    static constexpr int kEmojiStrike = 109;

private:
    // A font file mapped into memory once and shared by every size opened
    // from it: FreeType then reads its tables without a system call each.
    struct MappedFile {
        void* data = nullptr;
        std::size_t size = 0;
    };
    TTF_Font* open(const FontFile& file, int pixelSize);

    struct Key {
        int face, bold, italic, size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return (static_cast<std::size_t>(k.size) << 8) ^ (k.face << 2) ^ (k.bold << 1) ^
                   k.italic;
        }
    };
    FontCatalog catalog_;
    std::unordered_map<Key, std::unique_ptr<LoadedFont>, KeyHash> fonts_;
    // Drawn sizes of the emoji font, sharing the one open strike.
    std::unordered_map<int, std::unique_ptr<LoadedFont>> emojiViews_;
    std::unordered_map<int, std::unique_ptr<std::unordered_map<char32_t, bool>>> coverage_;
    std::vector<Key> failed_;
    std::unordered_map<std::string, MappedFile> files_;
};

}  // namespace engine
