/*
 * Hands out ids by scanning the entries seen so far, with a shortcut for a repeat of the last
 * lookup.
 */
#include "engine/serialization/NrbfObjectIds.h"

namespace engine {

NrbfObjectIds::Lookup NrbfObjectIds::lookup(Kind kind, const void* identity,
                                            std::string_view text) {
    if (previous_ >= 0 && seen_[previous_].same(kind, identity, text))
        return {seen_[previous_].id, false};
    // Taken before the scan, so a hit also uses up a number: A, B, A, C get 1, 2, 1, 4.
    const std::int32_t candidate = counter_++;
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        if (seen_[i].same(kind, identity, text)) {
            previous_ = static_cast<int>(i);
            return {seen_[i].id, false};
        }
    }
    seen_.push_back({kind, identity, text, candidate});
    previous_ = static_cast<int>(seen_.size() - 1);
    return {candidate, true};
}

}  // namespace engine
