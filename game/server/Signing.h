#pragma once

// The request and reply signatures both ends of the protocol compute: the
// game's client (Network) and the reference server call this one class.
//
// A request is a form of text fields. Its signed query is "&name=value" for
// each field in ascending key order (values escaped), then "&sign=" and the md5
// of all raw values in that order followed by the key. A reply is
// JSON + "|&&|" + md5(JSON + decimal request time + key).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZorvelFW {

// A form: named text fields. Enumeration order is the vector's order, so
// DictionarySort can fix it the way the protocol needs.
using Form = std::vector<std::pair<std::string, std::string>>;

class Signing {
public:
    static constexpr std::string_view kSeparator = "|&&|";

    // 32 lowercase hex digits of the MD5 of the bytes of `text`.
    static std::string md5(std::string_view text);

    // Reorders `form` so that its keys ascend. Keys of this protocol are
    // lowercase ASCII letters, digits and '_', for which byte order is the
    // order both ends use; a key that is a prefix of another comes first.
    static void DictionarySort(Form& form);

    // A value as it appears in the query: space becomes '+'; bytes outside
    // 0x20..0x7E and the characters @&;:<>=?"'/\!#%+$,{}|^[]` become "%xx"
    // (lowercase hex); everything else is copied.
    static std::string EscapeValue(std::string_view value);

    // Sorts `form` and returns its signed query ("&k=v...&sign=<md5>"). A field
    // named in `filter` is left out of the query but still signed (the caller
    // sends it in the body).
    static std::string Form_to_Http(Form& form, const std::vector<std::string>& filter,
                                    std::string_view key);

    // Query fields a client sends but does not sign: the endpoint's "act", the
    // game server's "sip" (appended after the path) and the signature itself.
    // A server checks RequestSignature over every other query field plus the
    // body fields against "sign".
    static constexpr std::string_view kUnsignedQueryFields[] = {"act", "sip", "sign"};

    // md5 of the raw values in ascending key order followed by the key: what a
    // server compares with the request's "sign" field (form without "sign").
    static std::string RequestSignature(Form form, std::string_view key);

    // The signature of a reply body's JSON part.
    static std::string ReplySignature(std::string_view json, std::int64_t time,
                                      std::string_view key);
    // JSON + "|&&|" + ReplySignature.
    static std::string SignReply(std::string_view json, std::int64_t time, std::string_view key);

    enum class ReplyStatus {
        Ok,            // signature matches; json holds the parsed object
        Empty,         // no body at all
        Malformed,     // not exactly two pieces around "|&&|"
        BadSignature,  // signature differs (the comparison is exact and case-sensitive)
        BadJson,       // signed, but the JSON part is not a JSON object
    };
    struct Reply {
        ReplyStatus status = ReplyStatus::Empty;
        nlohmann::json json;  // an object when status is Ok
    };
    // Checks a reply body signed for `time` and parses its JSON part with the
    // lenient reader (single-quoted names and strings allowed). A bare array
    // comes back as the member "list" of an object.
    static Reply CheckReply(std::string_view body, std::int64_t time, std::string_view key);
};

}  // namespace ZorvelFW
