#pragma once

// The cloud-save blob: a save document (a JSON object whose entry
// "gamedata_data" holds the record), gzip-compressed and Base64-encoded.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace ZorvelFW {

class SaveDocument {
public:
    static constexpr const char* kEntry = "gamedata_data";
    // A blob that inflates beyond this is refused (a corrupt or hostile blob
    // must not exhaust memory).
    static constexpr std::size_t kMaxDocumentBytes = 32u << 20;

    // Base64(gzip({"gamedata_data": record})).
    static std::string Write(const nlohmann::json& record);
    // The record of a blob made by Write; fails on bad Base64, bad gzip data, a
    // document that is not a JSON object or one without the entry.
    static engine::Result<nlohmann::json> Read(std::string_view blob);

    // The pieces, for tests and tools.
    static std::string Base64Encode(std::string_view bytes);
    static engine::Result<std::string> Base64Decode(std::string_view text);
    static std::string Gzip(std::string_view bytes);
    static engine::Result<std::string> Gunzip(std::string_view bytes, std::size_t limit);
};

}  // namespace ZorvelFW
