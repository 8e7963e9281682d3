/*
 * Hands the size to glibc's mallopt as its mmap threshold; elsewhere does nothing.
 */
#include "engine/platform/Memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

void Memory::mapLargeBlocks(std::size_t bytes) {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
#else
    (void)bytes;
#endif
}

}  // namespace engine
