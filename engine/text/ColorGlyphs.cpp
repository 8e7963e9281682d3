#include "engine/text/ColorGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/text/Utf8.h"

namespace engine {

ColorGlyphs::ColorGlyphs(const void* data, std::size_t size, int ascent, int height)
    : ascent_(ascent), height_(height) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    if (FT_New_Memory_Face(library_, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size),
                           0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    // One strike only: with more, which one SDL_ttf picks is its business.
    if (!FT_HAS_COLOR(face_) || face_->num_fixed_sizes != 1 || FT_Select_Size(face_, 0) != 0) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
}

ColorGlyphs::~ColorGlyphs() {
    if (face_)
        FT_Done_Face(face_);
    if (library_)
        FT_Done_FreeType(library_);
}

SurfacePtr ColorGlyphs::glyph(const std::string& utf8) {
    if (!face_ || utf8.empty() || SDL_BYTEORDER != SDL_LIL_ENDIAN)
        return nullptr;
    const utf8::CodePoint first = utf8::decodeAt(utf8, 0);
    const char32_t cp = first.value;
    if (first.length < utf8.size()) {
        // Only the emoji presentation selector may follow, which the font's
        // shaping drops.
        const utf8::CodePoint next = utf8::decodeAt(utf8, first.length);
        if (next.value != 0xFE0F || first.length + next.length != utf8.size())
            return nullptr;
    }
    const FT_UInt index = FT_Get_Char_Index(face_, cp);
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_COLOR) != 0)
        return nullptr;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& b = slot->bitmap;
    const int width = static_cast<int>(b.width), rows = static_cast<int>(b.rows);
    // The cell SDL_ttf lays a lone glyph in: its advance wide, the font's
    // height tall, the bitmap at the pen and the baseline.
    if (b.pixel_mode != FT_PIXEL_MODE_BGRA || slot->bitmap_left != 0 ||
        slot->bitmap_top != ascent_ || rows != height_ || width != (slot->advance.x >> 6) ||
        b.pitch != width * 4)
        return nullptr;
    SurfacePtr surface = createArgbSurfaceForOverwrite(width, rows);
    if (!surface)
        return nullptr;
    // FreeType's premultiplied BGRA bytes are ARGB8888 words on this
    // little-endian layout, copied as SDL_ttf copies them (every row whole).
    for (int y = 0; y < rows; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch,
                    static_cast<std::size_t>(width) * 4);
    return surface;
}

}  // namespace engine
