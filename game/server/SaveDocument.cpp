/*
 * Packs a record into the text blob of a cloud save and unpacks it again. Write wraps, dumps,
 * compresses and encodes; Read undoes these steps in reverse order and returns the first error it
 * meets, without throwing on bad JSON.
 */
#include "game/server/SaveDocument.h"

#include "engine/core/Base64.h"
#include "engine/core/Gzip.h"

namespace ZorvelFW {

std::string SaveDocument::Base64Encode(std::string_view bytes) {
    return engine::Base64::encode(bytes);
}

engine::Result<std::string> SaveDocument::Base64Decode(std::string_view text) {
    return engine::Base64::decode(text);
}

std::string SaveDocument::Gzip(std::string_view bytes) {
    return engine::Gzip::compress(bytes);
}

engine::Result<std::string> SaveDocument::Gunzip(std::string_view bytes, std::size_t limit) {
    return engine::Gzip::decompress(bytes, limit);
}

std::string SaveDocument::Write(const nlohmann::json& record) {
    nlohmann::json doc = nlohmann::json::object();
    doc[kEntry] = record;
    // Invalid UTF-8 in a string is replaced by U+FFFD; with the default handler dump would throw
    // and nothing could be saved.
    return Base64Encode(Gzip(doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

engine::Result<nlohmann::json> SaveDocument::Read(std::string_view blob) {
    auto bytes = Base64Decode(blob);
    if (!bytes)
        return bytes.error();
    auto text = Gunzip(bytes.value(), kMaxDocumentBytes);
    if (!text)
        return text.error();
    // Parsing without exceptions marks bad input as discarded, which the next test turns into an
    // error.
    auto doc = nlohmann::json::parse(text.value(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return engine::makeError("save document: not a JSON object");
    }
    auto it = doc.find(kEntry);
    if (it == doc.end())
        return engine::makeError("save document: no entry gamedata_data");
    // The document is local, so the record is moved out of it instead of copied.
    return std::move(*it);
}

}  // namespace ZorvelFW
