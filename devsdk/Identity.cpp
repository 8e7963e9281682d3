/*
 * Keeps one pair of ids per data directory. loadOrCreate returns the stored pair when both ids are
 * present and non-empty; otherwise it makes a new pair and writes it before returning, so a caller
 * gets no new id that failed to reach the file.
 */
#include "devsdk/Identity.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

namespace devsdk {

namespace {

// Each digit uses the low 4 bits of one draw: a draw ending in 1011 gives index 11, 'b'.
std::string randomHex(std::mt19937_64& rng, int digits) {
    static const char* kHex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < digits; ++i)
        s += kHex[rng() & 15];
    return s;
}

Identity make() {
    std::random_device device;
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
    Identity id;
    // A version-4 UUID, as advertising ids are.
    std::string hex = randomHex(rng, 32);
    // Digit 12 opens the third group and holds the version; digit 16 opens the fourth and holds
    // the variant. The cuts below give groups of 8, 4, 4, 4 and 12.
    hex[12] = '4';
    hex[16] = "89ab"[rng() & 3];
    id.advertisingId = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                       hex.substr(16, 4) + "-" + hex.substr(20);
    id.guestUid = "guest-" + randomHex(rng, 16);
    return id;
}

}  // namespace

engine::Result<Identity> Identity::loadOrCreate(const std::filesystem::path& directory) {
    const auto file = directory / kFileName;
    if (std::ifstream in(file, std::ios::binary); in) {
        std::ostringstream text;
        text << in.rdbuf();
        auto j = nlohmann::json::parse(text.str(), nullptr, false);
        if (j.is_object() && j.value("advertisingId", std::string()) != "" &&
            j.value("guestUid", std::string()) != "") {
            return Identity{j["advertisingId"].get<std::string>(),
                            j["guestUid"].get<std::string>()};
        }
        // A damaged file is replaced: the ids only need to be stable from now on.
    }
    Identity id = make();
    std::error_code ec;
    // The error is dropped here because a missing directory makes the write below fail, which is
    // reported.
    std::filesystem::create_directories(directory, ec);
    const auto temporary = directory / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"advertisingId", id.advertisingId}, {"guestUid", id.guestUid}}.dump()
            << '\n';
        // Flushing brings write errors into the stream state before the check; the end of the
        // scope then closes the file before the rename.
        out.flush();
        if (!out)
            return engine::makeError("devsdk: cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec)
        return engine::makeError("devsdk: cannot write " + file.string() + ": " + ec.message());
    return id;
}

}  // namespace devsdk
