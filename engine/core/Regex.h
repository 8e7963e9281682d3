#pragma once

// A compiled regular expression over UTF-8 text with the character classes
// of Unicode: \d is any decimal digit (Nd), \w and \s likewise Unicode-wide.
// Text that is not valid UTF-8 is searched safely; an invalid sequence simply
// never matches. Copies share the compiled pattern; every call is const and
// may run on any thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Regex {
public:
    // An invalid pattern gives an error naming the offset and the problem.
    static Result<Regex> compile(std::string_view pattern);

    // Whether any part of `subject` matches.
    bool search(std::string_view subject) const;
    // Every non-overlapping match from left to right. An empty match is
    // followed by a search one character further on, so the scan always ends.
    std::vector<std::string> matches(std::string_view subject) const;
    // `subject` with every match replaced by `replacement` (taken literally).
    std::string replaceAll(std::string_view subject, std::string_view replacement) const;

    const std::string& pattern() const { return pattern_; }

private:
    struct Code;
    struct Span {
        std::size_t begin;
        std::size_t end;
    };
    Regex(std::string pattern, std::shared_ptr<const Code> code)
        : pattern_(std::move(pattern)), code_(std::move(code)) {}
    std::vector<Span> spans(std::string_view subject, bool firstOnly) const;

    std::string pattern_;
    std::shared_ptr<const Code> code_;
};

}  // namespace engine
