// glintora: the game. Until the scene shell exists this prints what the
// program is and where it keeps its saves, then exits.

#include <cstdio>

#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Locale.h"

int main(int argc, char** argv) {
    auto cl = engine::CommandLine::parse(argc, argv, {"data-dir", "locale", "size", "screenshot"},
                                         {"headless", "help"});
    if (!cl) {
        std::fprintf(stderr, "glintora: %s (try --help)\n", cl.error().message.c_str());
        return 2;
    }
    if (cl.value().flag("help")) {
        std::printf(
            "usage: glintora [--data-dir DIR] [--locale TAG] [--headless] [--size WxH]\n"
            "                [--screenshot FILE]\n");
        return 0;
    }
    if (auto dir = cl.value().value("data-dir"))
        engine::Application::setDataDirectory(*dir);
    if (auto tag = cl.value().value("locale"))
        engine::Locale::setOverride(*tag);
    std::printf("Glintora %s: a find-the-hidden-objects game.\n",
                engine::Application::version().c_str());
    std::printf("Saves live in %s\n", engine::Application::persistentDataPath().c_str());
    std::printf("Locale %s\n", engine::Locale::languageTag().c_str());
    return 0;
}
