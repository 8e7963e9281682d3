// glintora-saves: inspect or repair a player's save files.
//
//   glintora-saves dump DIR           the six files of DIR as one JSON document
//   glintora-saves write DIR < JSON   the six files of DIR from such a document

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "SaveDocument.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kUsage =
    "usage: glintora-saves dump DIR\n"
    "       glintora-saves write DIR < document.json\n"
    "\n"
    "dump prints the six save files of the data directory DIR (PlayerData,\n"
    "LevelConfig, TipsLevel, LevelStarConfig, SpecialLevelStarsConfig,\n"
    "StrengthenLevelStarsConfig; \".txt\" each) as one JSON document: the record\n"
    "as an object of its fields, the maps as objects keyed by the level number,\n"
    "the list as an array, a missing file as null. Numbers read back to the same\n"
    "bits; NaN and infinities are the strings \"NaN\", \"Infinity\", \"-Infinity\".\n"
    "\n"
    "write checks a whole document of that form from standard input, then\n"
    "replaces each file atomically (null removes it). Lists and maps are written\n"
    "as if built afresh from the document, in its order.\n"
    "\n"
    "Errors name the file and the problem; the exit status is 1 for them and 2\n"
    "for a wrong command line.\n";

}  // namespace

// Standard output carries only the document or the requested help; errors and the usage text for a
// wrong command line go to standard error, so dump can be redirected to a file.
int main(int argc, char** argv) {
    // With no argument the command is empty, matches neither test for a known word and ends in the
    // usage error with status 2.
    const std::string_view command = argc > 1 ? argv[1] : "";
    // Tested before the argument count, because "--help" alone gives argc 2, which the next check
    // refuses.
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3 || (command != "dump" && command != "write")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Saving logs each file's path; the tool reports problems only.
    engine::Log::setConsoleLevel(engine::LogLevel::Warning);
    const std::string dir = argv[2];
    if (command == "dump") {
        // Dump hands back the finished text or an error, so a failed dump prints nothing on
        // standard output.
        auto doc = savestool::SaveDocument::Dump(dir);
        if (!doc) {
            std::fprintf(stderr, "glintora-saves: %s\n", doc.error().message.c_str());
            return 1;
        }
        std::fwrite(doc.value().data(), 1, doc.value().size(), stdout);
        return 0;
    }
    // Reads to end of input, since Write takes the document whole. The extra parentheses around
    // the first iterator keep this from being parsed as a function declaration.
    const std::string input((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    if (engine::Status s = savestool::SaveDocument::Write(dir, input); !s) {
        std::fprintf(stderr, "glintora-saves: %s\n", s.error().message.c_str());
        return 1;
    }
    return 0;
}
