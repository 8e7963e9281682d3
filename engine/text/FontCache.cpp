/*
 * Opens fonts on demand and keeps them for reuse, bounded by trim(). get() looks a font up by
 * face, style and size; on a miss it takes the file from the catalog, maps it once through
 * mapped() and opens the size on that memory. Emoji differ: one strike is opened and each drawn
 * size is a scaled view that borrows its handle and coverage. Every get() stamps the entry from a
 * shared counter, which trim() reads to find the oldest.
 */
#include "engine/text/FontCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

namespace engine {

bool LoadedFont::provides(char32_t cp) {
    auto it = coverage->find(cp);
    // A stored false is an answer too, so a code point the face lacks is asked for only once.
    if (it != coverage->end())
        return it->second;
    const bool has = TTF_GlyphIsProvided32(font, cp) != 0;
    coverage->emplace(cp, has);
    return has;
}

float LoadedFont::advance(char32_t cp) {
    auto it = advances.find(cp);
    if (it != advances.end())
        return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    float value = 0;
    // When the metrics call fails the zero is cached as well, and the code point takes no width
    // from then on.
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
        value = adv * scale;
    advances.emplace(cp, value);
    return value;
}

FontCache::FontCache(FontCatalog catalog) : catalog_(std::move(catalog)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        Log::error(std::string("TTF_Init: ") + TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts go before the mappings, because FreeType keeps reading a mapped file until its face is
    // closed. Emoji views are not closed here: their handle belongs to an entry of fonts_.
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font->font);
    fonts_.clear();
    for (auto& [path, mapped] : files_)
        if (mapped.data)
            munmap(mapped.data, mapped.size);
}

const FontCache::MappedFile& FontCache::mapped(const FontFile& file) {
    // The entry is made before the attempt, so a file that fails to map keeps its null data and is
    // not tried again. References to map elements survive rehashing, so the returned one stays
    // good as files are added.
    auto [it, fresh] = files_.try_emplace(file.path);
    MappedFile& mapped = it->second;
    if (fresh) {
        const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // SDL_RWFromConstMem takes its size as an int, so a file of INT_MAX bytes or more is left
        // unmapped. mmap also refuses a length of zero.
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < INT_MAX) {
            void* data =
                mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                mapped.data = data;
                mapped.size = static_cast<std::size_t>(st.st_size);
            }
        }
        // The mapping outlives the descriptor, so it can be closed at once.
        if (fd >= 0)
            ::close(fd);
    }
    return mapped;
}

TTF_Font* FontCache::open(const FontFile& file, int pixelSize) {
    const MappedFile& mapped = this->mapped(file);
    if (!mapped.data)  // not mappable: let SDL_ttf read the file itself
        return TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    SDL_RWops* rw = SDL_RWFromConstMem(mapped.data, static_cast<int>(mapped.size));
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails; the
    // mapped bytes stay with files_.
    return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, file.index) : nullptr;
}

void FontCache::trim() {
    if (fonts_.size() > kMaxOpen) {
        order_.clear();
        for (const auto& [key, font] : fonts_)
            if (key.face != static_cast<int>(FontFace::Emoji))
                order_.push_back({font->lastUse, key});
        std::sort(order_.begin(), order_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [use, key] : order_) {
            // Trimming starts above 24 fonts and goes down to 18, so the next few new sizes do not
            // each set off another sort.
            if (fonts_.size() <= kMaxOpen * 3 / 4)
                break;
            auto it = fonts_.find(key);
            TTF_CloseFont(it->second->font);
            fonts_.erase(it);
        }
    }
    if (emojiViews_.size() > kMaxOpen * 4) {
        // Views are small; drop the older half.
        std::vector<std::pair<std::uint64_t, int>> views;
        // A view owns no handle, so erasing it closes nothing. The limit is 96: at 97 views the 48
        // least lately used go.
        for (const auto& [size, view] : emojiViews_)
            views.push_back({view->lastUse, size});
        std::sort(views.begin(), views.end());
        for (std::size_t i = 0; i < views.size() / 2; ++i)
            emojiViews_.erase(views[i].second);
    }
}

LoadedFont* FontCache::get(FontFace face, bool bold, bool italic, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const bool emoji = face == FontFace::Emoji;
    // All emoji requests share one key, whatever their style or size, so only one strike is ever
    // open.
    Key key{static_cast<int>(face), bold, italic, emoji ? kEmojiStrike : pixelSize};
    if (emoji)
        key.bold = key.italic = 0;
    auto it = fonts_.find(key);
    LoadedFont* base = nullptr;
    if (it != fonts_.end()) {
        base = it->second.get();
    } else {
        // Failures are remembered per key, which spares a retry and a repeated warning for every
        // text that asks.
        if (std::find(failed_.begin(), failed_.end(), key) != failed_.end())
            return nullptr;
        const auto& file = catalog_.file(face, key.bold, key.italic);
        TTF_Font* font = file ? open(*file, key.size) : nullptr;
        if (!font) {
            Log::warning(std::string("cannot open font ") + FontCatalog::familyName(face) +
                         (file ? " (" + file->path + "): " + TTF_GetError() : std::string()));
            failed_.push_back(key);
            return nullptr;
        }
        // Kerning off: drawn runs then advance exactly as the measured
        // per-code-point advances say, so measuring and drawing agree.
        TTF_SetFontKerning(font, 0);
        if (face == FontFace::Thai)
            TTF_SetFontScriptName(font, "Thai");
        // A regular face asked for italic (no italic file) is slanted by SDL_ttf.
        if (italic && face != FontFace::Latin && !emoji)
            TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        auto loaded = std::make_unique<LoadedFont>();
        loaded->font = font;
        loaded->face = face;
        loaded->pixelSize = key.size;
        // Style takes the low two values and the face is multiplied by 4, so no two combinations
        // share a map: bold adds 2 and italic adds 1.
        const int coverageKey = static_cast<int>(face) * 4 + key.bold * 2 + key.italic;
        auto& cov = coverage_[coverageKey];
        if (!cov)
            cov = std::make_unique<std::unordered_map<char32_t, bool>>();
        loaded->coverage = cov.get();
        // The raw pointer stays valid after the move into the map, since the object lives on the
        // heap and rehashing moves only its owner.
        base = loaded.get();
        fonts_.emplace(key, std::move(loaded));
    }
    // Emoji requests stamp the strike as well as the view, both with the same count.
    base->lastUse = ++uses_;
    if (!emoji) {
        base->scale = 1;
        base->ascent = static_cast<float>(TTF_FontAscent(base->font));
        base->lineSkip = static_cast<float>(TTF_FontLineSkip(base->font));
        return base;
    }
    // The emoji font exists at one size; each drawn size is a view on it with
    // its own scale (advances cached per view).
    auto vit = emojiViews_.find(pixelSize);
    if (vit != emojiViews_.end()) {
        vit->second->lastUse = uses_;
        return vit->second.get();
    }
    auto view = std::make_unique<LoadedFont>();
    view->face = face;
    view->pixelSize = pixelSize;
    // For a drawn size of 32 the scale is 32 / 109, about 0.29; ascent, line skip and advances are
    // all multiplied by it.
    view->scale = static_cast<float>(pixelSize) / kEmojiStrike;
    view->ascent = TTF_FontAscent(base->font) * view->scale;
    view->lineSkip = TTF_FontLineSkip(base->font) * view->scale;
    view->coverage = base->coverage;
    view->font = base->font;  // owned by fonts_
    view->lastUse = uses_;
    LoadedFont* result = view.get();
    emojiViews_.emplace(pixelSize, std::move(view));
    return result;
}

}  // namespace engine
