/*
 * Keeps a mutex-guarded count of free bytes, from which a Share takes only the difference as its
 * body grows.
 */
#include "app/server/lib/BodyBudget.h"

namespace refserver {

bool BodyBudget::take(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // Compared before subtracting, because the unsigned left_ would wrap.
    if (bytes > left_)
        return false;
    left_ -= bytes;
    return true;
}

void BodyBudget::give(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    left_ += bytes;
}

bool BodyBudget::Share::growTo(std::size_t total) {
    if (total <= held_)
        return true;
    if (!budget_.take(total - held_))
        return false;
    held_ = total;
    return true;
}

}  // namespace refserver
