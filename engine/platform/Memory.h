#pragma once

// How the process's heap hands memory back to the system.

#include <cstddef>

namespace engine {

class Memory {
public:
    // Blocks of at least `bytes` get pages of their own, returned to the
    // system as soon as they are freed. The C library raises this limit by
    // itself each time such a block is freed, up to 32 MiB, after which
    // pixel buffers (sprites, tiles, surfaces: hundreds of KiB each, made
    // and dropped level after level, many on the raster workers) come from
    // the shared heaps, where their freed space stays resident, scattered
    // among what lives on; the resident set then creeps up with every level
    // played. A fixed limit keeps it level. Does nothing where the allocator
    // has no such setting.
    static void mapLargeBlocks(std::size_t bytes);
    // The limit the engine sets at start.
    static constexpr std::size_t kLargeBlock = 128 * 1024;
};

}  // namespace engine
