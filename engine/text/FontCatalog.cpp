#include "engine/text/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Fallback {
    const char* path;
    long index;
};

// Debian's paths for the packages in tools/setup.sh.
Fallback debianPath(FontFace face, bool bold, bool italic) {
    const char* cjk = bold ? "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
                           : "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    switch (face) {
        case FontFace::Latin:
            if (bold && italic)
                return {"/usr/share/fonts/truetype/noto/NotoSans-BoldItalic.ttf", 0};
            if (bold)
                return {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", 0};
            if (italic)
                return {"/usr/share/fonts/truetype/noto/NotoSans-Italic.ttf", 0};
            return {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0};
        case FontFace::Thai:
            return {bold ? "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf"
                         : "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
                    0};
        case FontFace::CjkJP:
            return {cjk, 0};
        case FontFace::CjkKR:
            return {cjk, 1};
        case FontFace::CjkSC:
            return {cjk, 2};
        case FontFace::CjkTC:
            return {cjk, 3};
        case FontFace::CjkHK:
            return {cjk, 4};
        case FontFace::Emoji:
            return {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0};
    }
    return {"", 0};
}

std::optional<FontFile> askFontconfig(FcConfig* config, FontFace face, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(FontCatalog::familyName(face)));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    std::optional<FontFile> found;
    if (set) {
        // FcFontList matches the weight and slant exactly; a family without
        // the weight gives an empty set and the caller falls back.
        for (int i = 0; i < set->nfont && !found; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            found = FontFile{reinterpret_cast<const char*>(file), index};
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

const char* FontCatalog::familyName(FontFace face) {
    switch (face) {
        case FontFace::Latin:
            return "Noto Sans";
        case FontFace::Thai:
            return "Noto Sans Thai";
        case FontFace::CjkJP:
            return "Noto Sans CJK JP";
        case FontFace::CjkKR:
            return "Noto Sans CJK KR";
        case FontFace::CjkSC:
            return "Noto Sans CJK SC";
        case FontFace::CjkTC:
            return "Noto Sans CJK TC";
        case FontFace::CjkHK:
            return "Noto Sans CJK HK";
        case FontFace::Emoji:
            return "Noto Color Emoji";
    }
    return "";
}

FontCatalog FontCatalog::discover() {
    FontCatalog catalog;
    FcConfig* config = FcInitLoadConfigAndFonts();
    for (int f = 0; f < kFontFaceCount; ++f) {
        const auto face = static_cast<FontFace>(f);
        for (int bold = 0; bold < 2; ++bold) {
            for (int italic = 0; italic < 2; ++italic) {
                std::optional<FontFile> file;
                if (config)
                    file = askFontconfig(config, face, bold, italic);
                if (!file) {
                    Fallback fb = debianPath(face, bold, italic);
                    std::error_code ec;
                    if (std::filesystem::exists(fb.path, ec))
                        file = FontFile{fb.path, fb.index};
                }
                catalog.files_[f][bold][italic] = std::move(file);
            }
        }
        // A family without bold or italic files uses its regular face (SDL_ttf
        // then synthesises the style).
        auto& slots = catalog.files_[f];
        for (int bold = 0; bold < 2; ++bold) {
            if (!slots[bold][1])
                slots[bold][1] = slots[bold][0];
        }
        for (int italic = 0; italic < 2; ++italic) {
            if (!slots[1][italic])
                slots[1][italic] = slots[0][italic];
        }
        if (!slots[0][0])
            Log::warning(std::string("font not installed: ") + familyName(face));
    }
    if (config)
        FcConfigDestroy(config);
    return catalog;
}

const std::optional<FontFile>& FontCatalog::file(FontFace face, bool bold, bool italic) const {
    return files_[static_cast<int>(face)][bold ? 1 : 0][italic ? 1 : 0];
}

}  // namespace engine
