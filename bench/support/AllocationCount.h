#pragma once

// Heap allocations made by the bench process so far (every operator new),
// for benchmarks that report allocations a frame.

#include <cstdint>

namespace benchsupport {

std::uint64_t allocationCount();

}  // namespace benchsupport
