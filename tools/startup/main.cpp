// glintora_bare_startup: the least a program can do to show the game's first
// frame headless: SDL and SDL_ttf up, the font files the game's first frame
// opens, one line of text from each drawn on a 1080 x 1920 software target,
// then exit. Start-up timings of the game are compared with this.
//   glintora_bare_startup [FONT_FILE...]     (default: the game's faces)

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The files the demo scene's first frame opens (strace -e trace=openat).
const char* const kDefaultFonts[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
};

int fail(const char* what) {
    std::fprintf(stderr, "glintora_bare_startup: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        files.emplace_back(argv[i]);
    if (files.empty())
        files.assign(std::begin(kDefaultFonts), std::end(kDefaultFonts));

    if (SDL_Init(SDL_INIT_EVENTS) != 0)
        return fail("SDL_Init");
    if (TTF_Init() != 0)
        return fail("TTF_Init");
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target)
        return fail("surface");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer)
        return fail("renderer");
    SDL_SetRenderDrawColor(renderer, 30, 40, 90, 255);
    SDL_RenderClear(renderer);

    int y = 40;
    for (const std::string& file : files) {
        // The colour emoji face has one bitmap strike; the others scale.
        const bool emoji = file.find("Emoji") != std::string::npos;
        TTF_Font* font = TTF_OpenFont(file.c_str(), emoji ? 109 : 40);
        if (!font) {
            std::fprintf(stderr, "glintora_bare_startup: %s: %s\n", file.c_str(), TTF_GetError());
            return 1;
        }
        const char* text = emoji                                   ? "\xF0\x9F\x8D\x8E"
                           : file.find("CJK") != std::string::npos ? "\xE5\xBC\x80\xE5\xA7\x8B"
                           : file.find("Thai") != std::string::npos
                               ? "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"
                               : "Glintora";
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
        if (!line)
            return fail("text");
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, line);
        if (!texture)
            return fail("texture");
        const SDL_Rect dst{40, y, line->w, line->h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        y += line->h + 10;
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(line);
        TTF_CloseFont(font);
    }
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
