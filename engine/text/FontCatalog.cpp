/*
 * Resolves each face, weight and slant to a font file and an index inside it. discover() probes
 * the known package paths first and returns at once if all of them exist. Otherwise it loads
 * fontconfig at run time, queries it for every combination and copies in only the slots still
 * empty. shareRegularFaces() then covers missing styles, so a lookup through file() comes back
 * empty only when the family offered nothing to borrow.
 */
#include "engine/text/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// The index picks one face out of a collection file; a plain font file has just index 0.
struct Fallback {
    const char* path;
    long index;
};

// Debian's paths for the packages in tools/setup.sh.
Fallback debianPath(FontFace face, bool bold, bool italic) {
    // The CJK and Thai faces have no italic file here, so an italic request gets the upright path.
    // Their italic slots are thus filled whenever the upright ones are.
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
        // The regional faces share one collection per weight and differ only by index: bold Korean
        // is face 1 of the Bold file.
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

// fontconfig, opened only when a face is not at its package path. Loading
// its configuration (dozens of XML files) and cache was the largest single
// cost of a start before the first frame, for answers that are the package
// paths on every machine the game is set up on.
struct Fontconfig {
    // decltype takes each signature from the header without calling the function, so the program
    // needs no link-time dependency on the library.
    decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
    decltype(&FcConfigDestroy) configDestroy = nullptr;
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcPatternAddInteger) patternAddInteger = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGetInteger) patternGetInteger = nullptr;
    decltype(&FcObjectSetBuild) objectSetBuild = nullptr;
    decltype(&FcObjectSetDestroy) objectSetDestroy = nullptr;
    decltype(&FcFontList) fontList = nullptr;
    decltype(&FcFontSetDestroy) fontSetDestroy = nullptr;
    // Set only when every function was bound. Callers must check it first, as the pointers may be
    // null otherwise.
    bool usable = false;

    // The process's table (the library stays loaded once opened).
    static const Fontconfig& get() {
        // A function-local static runs its initialiser once, even with several threads, so a
        // missing library is looked for and logged a single time.
        static const Fontconfig table = [] {
            Fontconfig t;
            auto lib = SharedLibrary::open("libfontconfig.so.1");
            if (!lib) {
                Log::warning(lib.error().message);
                return t;
            }
            const SharedLibrary& l = lib.value();
            std::string missing;
            l.bind(t.initLoadConfigAndFonts, "FcInitLoadConfigAndFonts", missing);
            l.bind(t.configDestroy, "FcConfigDestroy", missing);
            l.bind(t.patternCreate, "FcPatternCreate", missing);
            l.bind(t.patternDestroy, "FcPatternDestroy", missing);
            l.bind(t.patternAddString, "FcPatternAddString", missing);
            l.bind(t.patternAddInteger, "FcPatternAddInteger", missing);
            l.bind(t.patternGetString, "FcPatternGetString", missing);
            l.bind(t.patternGetInteger, "FcPatternGetInteger", missing);
            l.bind(t.objectSetBuild, "FcObjectSetBuild", missing);
            l.bind(t.objectSetDestroy, "FcObjectSetDestroy", missing);
            l.bind(t.fontList, "FcFontList", missing);
            l.bind(t.fontSetDestroy, "FcFontSetDestroy", missing);
            // The names gather in one string so that a single warning lists them all.
            if (!missing.empty())
                Log::warning(l.soname() + " lacks " + missing);
            t.usable = missing.empty();
            return t;
        }();
        return table;
    }
};

std::optional<FontFile> askFontconfig(const Fontconfig& fc, FcConfig* config, FontFace face,
                                      bool bold, bool italic) {
    // The pattern says what to match, the object set which properties to return. Both belong to
    // this function and are released at its end, whether or not a font was found.
    FcPattern* pattern = fc.patternCreate();
    fc.patternAddString(pattern, FC_FAMILY,
                        reinterpret_cast<const FcChar8*>(FontCatalog::familyName(face)));
    fc.patternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.patternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcObjectSet* objects = fc.objectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = fc.fontList(config, pattern, objects);
    std::optional<FontFile> found;
    if (set) {
        // FcFontList matches the weight and slant exactly; a family without
        // the weight gives an empty set and the caller falls back.
        for (int i = 0; i < set->nfont && !found; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            // A result without a file name is skipped, and the loop stops at the first one that
            // has it.
            if (fc.patternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            fc.patternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            // The file name points into the font set, so it must be copied into the FontFile
            // before fontSetDestroy() below. The index stays 0 if the pattern holds none.
            found = FontFile{reinterpret_cast<const char*>(file), index};
        }
        fc.fontSetDestroy(set);
    }
    fc.objectSetDestroy(objects);
    fc.patternDestroy(pattern);
    return found;
}

// Fills the slots a family has no file of its own for: bold or italic from
// its regular face (SDL_ttf then synthesises the style).
void shareRegularFaces(std::array<std::array<std::optional<FontFile>, 2>, 2>& slots) {
    // Slots are [bold][italic]. This pass comes first and borrows within a weight, so bold italic
    // prefers the bold upright file to the regular italic one. With only a regular file, it fills
    // [0][1], and the next pass fills [1][0] and [1][1].
    for (int bold = 0; bold < 2; ++bold) {
        if (!slots[bold][1])
            slots[bold][1] = slots[bold][0];
    }
    // Runs for both slants, since bold itself may be missing. Nothing here fills [0][0]: a family
    // with only a bold file still has no regular face afterwards.
    for (int italic = 0; italic < 2; ++italic) {
        if (!slots[1][italic])
            slots[1][italic] = slots[0][italic];
    }
}

}  // namespace

// The name serves both as the family fontconfig is asked for and as the text in log messages, so
// changing one changes the search.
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
    bool anyMissing = false;
    for (int f = 0; f < kFontFaceCount; ++f) {
        for (int bold = 0; bold < 2; ++bold) {
            for (int italic = 0; italic < 2; ++italic) {
                Fallback known = debianPath(static_cast<FontFace>(f), bold, italic);
                std::error_code ec;
                // The error_code overload reports a missing or unreadable path as false instead of
                // throwing.
                if (std::filesystem::is_regular_file(known.path, ec))
                    catalog.files_[f][bold][italic] = FontFile{known.path, known.index};
                else
                    anyMissing = true;
            }
        }
    }
    // A single absent file is enough to go on to fontconfig, even if every other slot is filled.
    if (!anyMissing)
        return catalog;
    // Somewhere the packages do not put them (another distribution, fonts
    // installed by hand): ask fontconfig for the faces still missing.
    const FontCatalog found = discoverThroughFontconfig();
    // Files found at the package paths keep precedence. Sharing runs again on the merged slots
    // because fontconfig may have returned nothing at all, and then the package files must cover
    // the gaps themselves.
    for (int f = 0; f < kFontFaceCount; ++f) {
        auto& slots = catalog.files_[f];
        for (int bold = 0; bold < 2; ++bold)
            for (int italic = 0; italic < 2; ++italic)
                if (!slots[bold][italic])
                    slots[bold][italic] = found.files_[f][bold][italic];
        shareRegularFaces(slots);
        if (!slots[0][0])
            Log::warning(std::string("font not installed: ") +
                         familyName(static_cast<FontFace>(f)));
    }
    return catalog;
}

FontCatalog FontCatalog::discoverThroughFontconfig() {
    FontCatalog catalog;
    const Fontconfig& fc = Fontconfig::get();
    // Without a usable library or a configuration the catalog comes back with every slot empty,
    // which the caller's merge accepts.
    FcConfig* config = fc.usable ? fc.initLoadConfigAndFonts() : nullptr;
    if (!config)
        return catalog;
    for (int f = 0; f < kFontFaceCount; ++f) {
        const auto face = static_cast<FontFace>(f);
        for (int bold = 0; bold < 2; ++bold)
            for (int italic = 0; italic < 2; ++italic)
                catalog.files_[f][bold][italic] = askFontconfig(fc, config, face, bold, italic);
        shareRegularFaces(catalog.files_[f]);
    }
    // The configuration was loaded for this search alone and is owned here. It can go now because
    // the catalog holds its own copies of the paths.
    fc.configDestroy(config);
    return catalog;
}

// Returns a reference into the catalog, so it must not outlive it. An empty optional means no file
// is known, which FontCache::get() treats as a failure to open.
const std::optional<FontFile>& FontCatalog::file(FontFace face, bool bold, bool italic) const {
    return files_[static_cast<int>(face)][bold ? 1 : 0][italic ? 1 : 0];
}

}  // namespace engine
