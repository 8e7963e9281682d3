/*
 * Turns "name=value&name=value" text into a list of decoded pairs. parseUrlEncoded counts the
 * pieces with countFields, cuts at '&' and at the first '=', and only then calls decodeComponent,
 * so an escaped "%26" or "%3D" ends up as data and not as a separator. A failure at any point
 * returns an error and no fields.
 */
#include "app/server/lib/FormCodec.h"

#include <algorithm>

namespace refserver {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

engine::Result<std::string> decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" at the end gives -1 and so an error.
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            int hi = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                return engine::makeError("bad escape at offset " + std::to_string(i));
            }
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Counts runs of characters between '&', so "&a=1&&b" gives 2, matching the pieces parseUrlEncoded
// keeps.
std::size_t countFields(std::string_view text) {
    std::size_t count = 0;
    bool inPiece = false;
    for (char c : text) {
        if (c == '&') {
            inPiece = false;
        } else if (!inPiece) {
            inPiece = true;
            ++count;
        }
    }
    return count;
}

engine::Result<Fields> parseUrlEncoded(std::string_view text, std::size_t maxFields,
                                       std::size_t maxName) {
    const std::size_t count = countFields(text);
    // Refusing here keeps the reserve below within maxFields.
    if (count > maxFields)
        return engine::makeError(std::to_string(count) + " fields, at most " +
                                 std::to_string(maxFields) + " accepted");
    Fields fields;
    fields.reserve(count);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t amp = text.find('&', start);
        std::size_t end = amp == std::string_view::npos ? text.size() : amp;
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            std::size_t eq = piece.find('=');
            // With maxName 64, a raw name over 192 bytes cannot decode to 64 or fewer, so it is
            // refused undecoded. Without '=' eq is npos and min() takes the whole piece.
            if (std::min(eq, piece.size()) > maxName * 3)  // escaped, each byte takes up to 3
                return engine::makeError("field name too long");
            auto name = decodeComponent(piece.substr(0, eq));
            if (!name)
                return name.error();
            if (name.value().size() > maxName)
                return engine::makeError("field name too long");
            std::string value;
            if (eq != std::string_view::npos) {
                auto v = decodeComponent(piece.substr(eq + 1));
                if (!v)
                    return v.error();
                value = std::move(v.value());
            }
            fields.emplace_back(std::move(name.value()), std::move(value));
        }
        if (amp == std::string_view::npos)
            break;
        // After a trailing '&' start equals text.size(), which substr accepts; the empty piece is
        // then skipped.
        start = amp + 1;
    }
    return fields;
}

}  // namespace refserver
