#pragma once

// The install's identity as the stand-in SDK reports it: an advertising id
// and a guest account id, both made once per data directory and kept in
// "devsdk-identity.json" there, so that they stay the same across starts
// just as a phone's would.

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace devsdk {

struct Identity {
    std::string advertisingId;  // UUID form
    std::string guestUid;       // "guest-" + 16 hex digits

    static constexpr const char* kFileName = "devsdk-identity.json";

    // Reads the file in `directory`, or makes a new identity and writes it
    // (atomically: temporary file, then rename).
    static engine::Result<Identity> loadOrCreate(const std::filesystem::path& directory);
};

}  // namespace devsdk
