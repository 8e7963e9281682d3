/*
 * Keeps start-up going past damaged saves and clears what killed writers left behind. When a
 * decode fails, the header's Load hands the path to SetAside, which renames the file so that the
 * next save cannot replace it. RemoveStaleTemporaries takes its folders and names from SaveFiles,
 * so a path added to that list is swept too. The file system calls report through error codes, not
 * exceptions.
 */
#include "game/core/LocalSaves.h"

#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "game/core/DataPath.h"

namespace glintora {

namespace fs = std::filesystem;

std::array<std::string, 6> LocalSaves::SaveFiles() {
    return {DataPath::PlayerDataFilePath(),
            DataPath::LevelConfigFilePath(),
            DataPath::LevelStarConfigFilePath(),
            DataPath::SpecialLevelStarsConfigFilePath(),
            DataPath::StrengthenLevelStarsConfigFilePath(),
            DataPath::TipsLevelFilePath()};
}

std::string LocalSaves::SetAside(const std::string& path, const std::string& why) {
    const std::string base = path + ".corrupt-" + std::to_string(Tool::GetDateTimeNow());
    // With the clock at 500, PlayerData.txt becomes PlayerData.txt.corrupt-500, or
    // PlayerData.txt.corrupt-500-1 if that name is taken.
    std::string target = base;
    std::error_code ec;
    // Two bad starts within one second must not overwrite the first copy.
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        engine::Log::error("save file " + path + " does not read (" + why +
                           ") and could not be moved aside: " + ec.message());
        return {};
    }
    engine::Log::error("save file " + path + " does not read (" + why + "); moved aside as " +
                       target + ", starting without it");
    return target;
}

namespace {

// The writer's process id of ".NAME.tmp.<pid>.<n>", or none when `file` is
// not a temporary of `name`.
std::optional<long> TemporaryOf(std::string_view file, std::string_view name) {
    const std::string prefix = "." + std::string(name) + ".tmp.";
    if (file.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view rest = file.substr(prefix.size());
    long pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // In "412.3" the number 412 stops at the dot. "412" alone runs to the end and is refused, and
    // that test has to come before *end is read.
    if (ec != std::errc{} || end == rest.data() || end == rest.data() + rest.size() || *end != '.')
        return std::nullopt;
    std::string_view counter(end + 1, rest.data() + rest.size() - end - 1);
    if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return pid;
}

bool ProcessAlive(long pid) {
    // kill() takes zero and negative ids as process groups, so they must not reach it.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and just tests for the process; EPERM means it exists but may not
    // be signalled by us.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

int LocalSaves::RemoveStaleTemporaries() {
    std::set<fs::path> folders;
    std::set<std::string> names;
    for (const std::string& save : SaveFiles()) {
        fs::path p(save);
        folders.insert(p.parent_path());
        names.insert(p.filename().string());
    }
    int removed = 0;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        // A folder that is missing or cannot be read sets ec, which ends its loop and moves on to
        // the next.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            for (const std::string& name : names) {
                auto pid = TemporaryOf(file, name);
                // A live writer (another copy of the game) is still using its file.
                if (!pid || ProcessAlive(*pid))
                    continue;
                // Kept apart from ec, so one file that cannot be removed does not stop the sweep
                // of its folder.
                std::error_code gone;
                if (fs::remove(it->path(), gone))
                    ++removed;
                break;
            }
        }
    }
    if (removed > 0)
        engine::Log::info("removed " + std::to_string(removed) +
                          " temporary file(s) left by interrupted saves");
    return removed;
}

}  // namespace glintora
