#pragma once

// Word boundaries in Thai text, which has no spaces between words: libthai's
// dictionary-based breaker. Not thread-safe; the text path runs on the main
// thread.

#include <vector>

struct _ThBrk;

namespace engine {

class ThaiBreaker {
public:
    ThaiBreaker();
    ~ThaiBreaker();
    ThaiBreaker(const ThaiBreaker&) = delete;
    ThaiBreaker& operator=(const ThaiBreaker&) = delete;

    // Appends to `out` the indices i (0 < i < count) of `text` before which a
    // line may break. Without a dictionary it reports none, so Thai then wraps
    // only at spaces and, for an over-long word, between clusters.
    void findBreaks(const char32_t* text, int count, std::vector<int>& out);

private:
    _ThBrk* brk_ = nullptr;
    bool loaded_ = false;
    std::vector<wchar_t> buffer_;
    std::vector<int> positions_;
};

}  // namespace engine
