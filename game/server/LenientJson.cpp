/*
 * Turns JSON that may use single quotes into strict JSON and parses it. ToStrictJson makes one
 * pass with a single index, treating double-quoted strings, single-quoted strings and all other
 * characters separately; Parse hands its output to nlohmann-json, and ParseObject adds the demand
 * for an object. Errors travel back as Result values at each stage.
 */
#include "game/server/LenientJson.h"

namespace ZorvelFW {

engine::Result<std::string> LenientJson::ToStrictJson(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '"') {
            // Copy a strict string as it stands, skipping over escaped characters
            // so that an escaped quote does not end it.
            std::size_t start = i++;
            // A backslash as the last character moves i past n, which the test after the loop
            // reports as an unterminated string.
            while (i < n && text[i] != '"')
                i += (text[i] == '\\') ? 2 : 1;
            if (i >= n) {
                return engine::makeError("JSON: unterminated string at offset " +
                                         std::to_string(start));
            }
            out.append(text.substr(start, i + 1 - start));
            ++i;
        } else if (c == '\'') {
            std::size_t start = i++;
            out += '"';
            bool closed = false;
            while (i < n) {
                char s = text[i];
                if (s == '\'') {
                    closed = true;
                    ++i;
                    break;
                }
                if (s == '\\') {
                    // A lone backslash at the end of the text has nothing to escape; leaving with
                    // closed still false turns it into the unterminated string error.
                    if (i + 1 >= n)
                        break;
                    char e = text[i + 1];
                    if (e == '\'') {
                        out += '\'';  // not a JSON escape; the quote needs none here
                    } else {
                        out += '\\';
                        out += e;  // the parser rejects escapes JSON does not know
                    }
                    i += 2;
                } else if (s == '"') {
                    // Inside the new double quotes a bare one would end the string early, so 'x"y'
                    // becomes "x\"y".
                    out += "\\\"";
                    ++i;
                } else {
                    out += s;
                    ++i;
                }
            }
            if (!closed) {
                return engine::makeError("JSON: unterminated string at offset " +
                                         std::to_string(start));
            }
            out += '"';
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

engine::Result<nlohmann::json> LenientJson::Parse(std::string_view text) {
    auto strict = ToStrictJson(text);
    if (!strict)
        return strict.error();
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before use.
    auto value = nlohmann::json::parse(strict.value(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return engine::makeError("JSON: not a valid document");
    return value;
}

engine::Result<nlohmann::json> LenientJson::ParseObject(std::string_view text) {
    auto value = Parse(text);
    if (!value)
        return value.error();
    if (!value.value().is_object())
        return engine::makeError("JSON: not an object");
    return value;
}

}  // namespace ZorvelFW
