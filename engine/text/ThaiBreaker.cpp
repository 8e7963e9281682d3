#include "engine/text/ThaiBreaker.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include "engine/core/Log.h"

namespace engine {

// The dictionary takes milliseconds to load; it is loaded with the first
// Thai text, so start-up without any pays nothing.
ThaiBreaker::ThaiBreaker() = default;

ThaiBreaker::~ThaiBreaker() {
    if (brk_)
        th_brk_delete(brk_);
}

void ThaiBreaker::findBreaks(const char32_t* text, int count, std::vector<int>& out) {
    if (count < 2)
        return;
    if (!loaded_) {
        loaded_ = true;
        brk_ = th_brk_new(nullptr);
        if (!brk_)
            Log::warning("libthai: no word-break dictionary; Thai wraps only at spaces");
    }
    if (!brk_)
        return;
    buffer_.assign(text, text + count);
    buffer_.push_back(0);
    positions_.resize(static_cast<std::size_t>(count) + 1);
    const int n = th_brk_wc_find_breaks(brk_, buffer_.data(), positions_.data(), positions_.size());
    for (int i = 0; i < n; ++i) {
        if (positions_[i] > 0 && positions_[i] < count)
            out.push_back(positions_[i]);
    }
}

}  // namespace engine
