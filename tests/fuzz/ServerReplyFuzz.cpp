// libFuzzer target for what the server client reads from the network: the
// lenient JSON reader, the signed reply check and the cloud-save blob reader.
// Any crash, sanitizer report or broken invariant (abort) is a finding.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/server/LenientJson.h"
#include "game/server/SaveDocument.h"
#include "game/server/Signing.h"

namespace {

const std::string kKey = "fuzz-key";

void check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using ZorvelFW::LenientJson;
    using ZorvelFW::SaveDocument;
    using ZorvelFW::Signing;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Lenient reader: whatever it accepts must survive a strict round trip.
    auto parsed = LenientJson::Parse(text);
    if (parsed) {
        const std::string strict =
            parsed.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        auto again = nlohmann::json::parse(strict, nullptr, false);
        check(!again.is_discarded());
    }

    // The reply check on the raw bytes, and on the bytes correctly signed so
    // that the JSON stage is reached too.
    const std::int64_t time = 1766471400;
    auto raw = Signing::CheckReply(text, time, kKey);
    check(raw.status != Signing::ReplyStatus::Ok || raw.json.is_object());
    // (Only for text without '|': a trailing "|&&" would join the separator.)
    if (text.find('|') == std::string_view::npos && !text.empty()) {
        auto signedReply = Signing::CheckReply(Signing::SignReply(text, time, kKey), time, kKey);
        check(signedReply.status == Signing::ReplyStatus::Ok ||
              signedReply.status == Signing::ReplyStatus::BadJson);
        if (signedReply.status == Signing::ReplyStatus::Ok)
            check(signedReply.json.is_object());
    }

    // The save document: as a blob, and as gzip bytes behind valid Base64.
    (void)SaveDocument::Read(text);
    (void)SaveDocument::Read(SaveDocument::Base64Encode(text));
    auto decoded = SaveDocument::Base64Decode(text);
    if (decoded) {
        check(SaveDocument::Base64Decode(SaveDocument::Base64Encode(decoded.value())).value() ==
              decoded.value());
    }
    return 0;
}
