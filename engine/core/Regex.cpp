/*
 * Compiles patterns with PCRE2 and finds matches as byte ranges of the subject. The compiled
 * pattern sits in a shared Code, which frees it when the last Regex holding it goes. search,
 * matches and replaceAll are thin layers over spans, the one place that runs the match loop. spans
 * creates match data for each call, so concurrent calls share nothing but the read-only pattern.
 */
#include "engine/core/Regex.h"

#include <pcre2.h>

namespace engine {

// Sole owner of a compiled pattern. Copying is deleted because two owners would free the same
// pattern twice.
struct Regex::Code {
    pcre2_code* code = nullptr;
    explicit Code(pcre2_code* c) : code(c) {}
    ~Code() { pcre2_code_free(code); }
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;
};

namespace {

struct MatchData {
    pcre2_match_data* data;
    explicit MatchData(const pcre2_code* code)
        : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
};

// The length of the UTF-8 sequence starting at `at`, 1 for a stray byte.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    // A sequence cut short by the end of the text or by a byte that is no continuation (10xxxxxx)
    // counts as one byte, so the scan never skips over the start of the next character.
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size() || (static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

}  // namespace

Result<Regex> Regex::compile(std::string_view pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &errorCode,
                                     &errorOffset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        return makeError("invalid regular expression \"" + std::string(pattern) + "\" at offset " +
                         std::to_string(errorOffset) + ": " +
                         reinterpret_cast<const char*>(message));
    }
    return Regex(std::string(pattern), std::make_shared<const Code>(code));
}

std::vector<Regex::Span> Regex::spans(std::string_view subject, bool firstOnly) const {
    std::vector<Span> found;
    MatchData match(code_->code);
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    std::size_t start = 0;
    uint32_t options = 0;
    // The end of the subject is a valid start too: a pattern such as "$" matches empty there.
    while (start <= subject.size()) {
        const int rc =
            pcre2_match(code_->code, text, subject.size(), start, options, match.data, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH && options != 0) {
            // No non-empty match where the last empty one was: move on by one character.
            if (start >= subject.size())
                break;
            start += characterLength(subject, start);
            options = 0;
            continue;
        }
        if (rc < 0)
            break;  // no further match (or a resource limit: treat as none)
        // The first pair of offsets is the whole match; capture groups come after it and are not
        // used here.
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
        const Span span{ovector[0], ovector[1]};
        found.push_back(span);
        if (firstOnly)
            break;
        start = span.end;
        // After an empty match the next try stays at the same offset but must be non-empty and
        // anchored there; a plain retry would find the same empty match for ever. "a*" on "baa"
        // matches empty at 0, fails the retry, steps to 1, matches "aa" (1 to 3), then matches
        // empty at 3 and stops.
        options = span.begin == span.end ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    }
    return found;
}

bool Regex::search(std::string_view subject) const {
    return !spans(subject, true).empty();
}

std::vector<std::string> Regex::matches(std::string_view subject) const {
    std::vector<std::string> out;
    for (const auto& span : spans(subject, false)) {
        out.emplace_back(subject.substr(span.begin, span.end - span.begin));
    }
    return out;
}

std::string Regex::replaceAll(std::string_view subject, std::string_view replacement) const {
    std::string out;
    // End of the last match already handled. Text between matches is copied from here, and without
    // a match the final append returns the whole subject.
    std::size_t copied = 0;
    for (const auto& span : spans(subject, false)) {
        out.append(subject, copied, span.begin - copied);
        out.append(replacement);
        copied = span.end;
    }
    out.append(subject, copied);
    return out;
}

}  // namespace engine
