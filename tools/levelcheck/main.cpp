// glintora_levelcheck: checks find-items level screens for fair play and
// renders them headless.
//
//   glintora_levelcheck PATH...               check screens (content paths of
//                                             prefabs, or folders of them)
//   glintora_levelcheck --shot FILE [--scale S] [--focus X Y] PATH
//                                             screenshot of one screen
//   glintora_levelcheck --thumbs              the stage list's thumbnails from
//                                             every level, special and
//                                             brain-teaser screen
//   glintora_levelcheck --icon-colours FILE   every icon's colour as the
//                                             contrast check sees it (JSON),
//                                             for the level generator
//
// Exit 0 when every screen passes, 1 on any breach, 2 on bad arguments or a
// screen that does not load.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/brainteasers/BrainTeaserComponents.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/LevelShot.h"
#include "tools/levelcheck/StageThumbs.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: glintora_levelcheck PATH...\n"
                 "       glintora_levelcheck --shot FILE [--scale S] [--focus X Y] PATH\n"
                 "       glintora_levelcheck --thumbs\n"
                 "       glintora_levelcheck --icon-colours FILE\n");
    return 2;
}

}  // namespace

// One icon a line, sorted by name: the file is committed beside the
// generator and its diffs stay readable.
int writeIconColours(const std::string& file) {
    auto colours = levelcheck::LevelChecker::iconColours("Icons/FluentEmojiFlat");
    if (!colours) {
        std::fprintf(stderr, "glintora_levelcheck: %s\n", colours.error().message.c_str());
        return 2;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "{\n";
    bool first = true;
    for (const auto& [name, c] : colours.value()) {
        out << (first ? "" : ",\n") << "  \"" << name << "\": [" << c[0] << ", " << c[1] << ", "
            << c[2] << "]";
        first = false;
    }
    out << "\n}\n";
    if (!out) {
        std::fprintf(stderr, "glintora_levelcheck: %s: cannot be written\n", file.c_str());
        return 2;
    }
    std::printf("%zu icon colours -> %s\n", colours.value().size(), file.c_str());
    return 0;
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The brain-teaser screens, and the find-items components they are built of.
    glintora::RegisterBrainTeaserComponents();
    std::string shot, colourFile;
    bool thumbs = false;
    float scale = 1;
    engine::Vector2 focus;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else if (a == "--icon-colours" && i + 1 < argc)
            colourFile = argv[++i];
        else if (a == "--thumbs")
            thumbs = true;
        else if (a == "--scale" && i + 1 < argc)
            scale = std::strtof(argv[++i], nullptr);
        else if (a == "--focus" && i + 2 < argc) {
            focus.x = std::strtof(argv[++i], nullptr);
            focus.y = std::strtof(argv[++i], nullptr);
        } else if (!a.empty() && a[0] == '-')
            return usage();
        else
            paths.push_back(a);
    }
    if (!colourFile.empty())
        return paths.empty() ? writeIconColours(colourFile) : usage();
    if (thumbs) {
        if (!paths.empty())
            return usage();
        const auto sources = levelcheck::StageThumbs::allScreens();
        if (auto s = levelcheck::StageThumbs::write(sources); !s) {
            std::fprintf(stderr, "glintora_levelcheck: %s\n", s.error().message.c_str());
            return 2;
        }
        std::printf("%zu thumbnails -> Images/StageList.png, Atlas/StageList.json\n",
                    sources.size());
        return 0;
    }
    if (paths.empty() || (!shot.empty() && paths.size() != 1) || scale <= 0)
        return usage();
    if (!shot.empty()) {
        if (auto s = levelcheck::LevelShot::render(paths[0], shot, scale, focus); !s) {
            std::fprintf(stderr, "glintora_levelcheck: %s\n", s.error().message.c_str());
            return 2;
        }
        return 0;
    }
    std::vector<std::string> screens;
    for (const std::string& p : paths) {
        const auto inFolder = engine::Resources::list(p);
        if (inFolder.empty())
            screens.push_back(p);
        for (const std::string& name : inFolder)
            screens.push_back(p + "/" + name);
    }
    // The look-alike groups of the level generator's catalogue, beside content/.
    const std::string catalogue =
        (engine::Resources::root().parent_path() / "tools/levelgen/themes.json").string();
    auto lookalikes = levelcheck::LevelChecker::loadLookalikes(catalogue);
    if (!lookalikes) {
        std::fprintf(stderr, "glintora_levelcheck: %s\n", lookalikes.error().message.c_str());
        return 2;
    }
    int failed = 0;
    for (const std::string& s : screens) {
        auto report = levelcheck::LevelChecker::checkPrefab(s, -1, lookalikes.value());
        if (!report) {
            std::fprintf(stderr, "glintora_levelcheck: %s\n", report.error().message.c_str());
            return 2;
        }
        const levelcheck::LevelReport& r = report.value();
        std::printf("%s: %s (%d objects, %d clutter icons)\n", r.name.c_str(),
                    r.ok() ? "ok" : "FAILED", r.findables, r.clutter);
        for (const std::string& b : r.breaches)
            std::printf("  %s\n", b.c_str());
        failed += !r.ok();
    }
    std::printf("%zu screens, %d failed\n", screens.size(), failed);
    return failed ? 1 : 0;
}
