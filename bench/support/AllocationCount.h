#pragma once

// Heap allocations made by the bench process so far (every operator new),
// for benchmarks that report allocations a frame.
//
// With GLINTORA_BENCH_ALLOC_TRACE set to a file name, the frames a
// benchmark measures between startAllocationTrace and stopAllocationTrace
// also record each allocation's call stack (no allocation of their own:
// a fixed table), and the stop writes the distinct stacks with their counts
// to that file, most frequent first, as "module+offset" frames that
// `addr2line -f -C -e <module> <offset>` names.

#include <cstdint>

namespace benchsupport {

std::uint64_t allocationCount();
// Those made on the calling thread (a frame's own, without the raster
// workers' and the compositor's helpers').
std::uint64_t threadAllocationCount();

// Starts recording stacks if GLINTORA_BENCH_ALLOC_TRACE is set.
void startAllocationTrace();
// Stops recording and appends what was recorded, headed by `label`.
void stopAllocationTrace(const char* label);

}  // namespace benchsupport
