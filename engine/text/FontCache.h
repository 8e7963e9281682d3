#pragma once

// Open fonts by face, weight and pixel size, with per-font caches of glyph
// coverage and advances (SDL_ttf asks FreeType each time, and the fallback
// chain asks for every code point of every text). A zooming text asks for a
// new size nearly every frame, so only the sizes used last stay open: trim()
// closes the rest, between layouts (a font handed out stays valid until the
// next trim).

#include <SDL_ttf.h>

#include <cstdint>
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
    std::uint64_t lastUse = 0;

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
    // Closes the least lately used sizes beyond kMaxOpen (the emoji strike
    // stays: its drawn sizes are views on it). Invalidates fonts handed out
    // before it.
    void trim();
    std::size_t openFonts() const { return fonts_.size(); }

    static constexpr std::size_t kMaxOpen = 24;

    // The emoji font's only bitmap strike, in pixels per em.
    static constexpr int kEmojiStrike = 109;

    // A font file mapped into memory once and shared by every size opened
    // from it: FreeType then reads its tables without a system call each.
    struct MappedFile {
        void* data = nullptr;
        std::size_t size = 0;
    };
    // The face's file mapped (data null when it cannot be); valid while the
    // cache lives.
    const MappedFile& mapped(const FontFile& file);

private:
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
    std::uint64_t uses_ = 0;
    std::vector<std::pair<std::uint64_t, Key>> order_;  // trim's scratch
    std::unordered_map<std::string, MappedFile> files_;
};

}  // namespace engine
