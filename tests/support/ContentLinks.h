#pragma once

// A test's content folder made from the shipped one without copying it:
// real folders whose files are links to the shipped files, one link per
// file. A test that writes a file of its own replaces the link and leaves
// the shipped file alone; a linked folder would let the write reach
// content/ (CTest checks the shipped files are unchanged after the suites
// that link them).

#include <filesystem>

namespace gametest {

// Every file under `from` as a link in `to`, its folders as real folders.
inline void LinkEachFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path at = to / entry.path().lexically_relative(from);
        if (entry.is_directory())
            fs::create_directories(at);
        else
            fs::create_symlink(entry.path(), at);
    }
}

}  // namespace gametest
