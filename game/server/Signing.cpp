/*
 * Builds and checks the md5 signatures that tie requests and replies to a shared key. A request
 * form is sorted by name first, because the signed text is its values joined in that order, then
 * the key. SignReply and CheckReply both go through ReplySignature, so the two directions hash the
 * JSON, time and key alike. No state is kept between calls.
 */
#include "game/server/Signing.h"

#include <algorithm>

#include "engine/core/Md5.h"
#include "game/server/LenientJson.h"

namespace ZorvelFW {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool needsEscape(unsigned char c) {
    if (c < 0x20 || c > 0x7E)
        return true;
    constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string Signing::md5(std::string_view text) {
    return engine::Md5::hex(text);
}

void Signing::DictionarySort(Form& form) {
    // Stable, so fields with equal names keep their given order, which the signature depends on.
    std::stable_sort(form.begin(), form.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::string Signing::EscapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size() + value.size() / 4);
    for (char ch : value) {
        // Unsigned, so a byte above 0x7F cannot become a negative index into kHex; '&' (0x26)
        // gives "%26".
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (needsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string Signing::Form_to_Http(Form& form, const std::vector<std::string>& filter,
                                  std::string_view key) {
    DictionarySort(form);
    std::string query;
    std::string signing;
    // With key "k", the fields b=2 and a=1 give "&a=1&b=2&sign=" plus md5("12k").
    for (const auto& [name, value] : form) {
        if (std::find(filter.begin(), filter.end(), name) == filter.end()) {
            query += '&';
            query += name;
            query += '=';
            query += EscapeValue(value);
        }
        signing += value;
    }
    signing += key;
    query += "&sign=";
    query += md5(signing);
    return query;
}

std::string Signing::RequestSignature(Form form, std::string_view key) {
    DictionarySort(form);
    std::string signing;
    for (const auto& field : form)
        signing += field.second;
    signing += key;
    return md5(signing);
}

std::string Signing::ReplySignature(std::string_view json, std::int64_t time,
                                    std::string_view key) {
    std::string text(json);
    text += std::to_string(time);
    text += key;
    return md5(text);
}

std::string Signing::SignReply(std::string_view json, std::int64_t time, std::string_view key) {
    std::string out(json);
    out += kSeparator;
    out += ReplySignature(json, time, key);
    return out;
}

Signing::Reply Signing::CheckReply(std::string_view body, std::int64_t time, std::string_view key) {
    Reply reply;
    if (body.empty()) {
        reply.status = ReplyStatus::Empty;
        return reply;
    }
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t at = body.find(kSeparator, start);
        std::size_t end = at == std::string_view::npos ? body.size() : at;
        // Empty pieces are dropped, so a separator at either end adds nothing to the count.
        if (end > start)
            pieces.push_back(body.substr(start, end - start));
        if (at == std::string_view::npos)
            break;
        start = at + kSeparator.size();
    }
    // JSON that itself contains the separator splits into more pieces and ends here too.
    if (pieces.size() != 2) {
        reply.status = ReplyStatus::Malformed;
        return reply;
    }
    if (ReplySignature(pieces[0], time, key) != pieces[1]) {
        reply.status = ReplyStatus::BadSignature;
        return reply;
    }
    std::string text(pieces[0]);
    // Wrapped only after the signature check, which covers the text as sent: "[1,2]" becomes
    // "{'list':[1,2]}". Only the first byte is tested, so an array after leading whitespace is not
    // wrapped.
    if (text.starts_with("["))
        text = "{'list':" + text + "}";
    auto parsed = LenientJson::ParseObject(text);
    if (!parsed) {
        reply.status = ReplyStatus::BadJson;
        return reply;
    }
    reply.status = ReplyStatus::Ok;
    reply.json = std::move(parsed.value());
    return reply;
}

}  // namespace ZorvelFW
