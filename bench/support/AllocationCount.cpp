// Replaces the global operator new and delete of the bench executable with
// counting ones on malloc and free; the count is one relaxed atomic add.

#include "AllocationCount.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

std::atomic<std::uint64_t> allocations{0};
// Needs no atomic, since a thread touches only its own copy.
thread_local std::uint64_t threadAllocations = 0;

// The call stacks of a trace: a fixed table filled while tracing is on, so
// recording allocates nothing.
constexpr int kDepth = 28;
constexpr std::size_t kMaxTraces = 8192;
struct Stack {
    int frames = 0;
    std::size_t bytes = 0;
    void* pc[kDepth];
};
// Static storage, so filling an entry needs no heap.
Stack traces[kMaxTraces];
// Counts past the end of the table too, so the report can tell how many allocations were made
// beyond those stored.
std::atomic<std::size_t> traced{0};
std::atomic<bool> tracing{false};
// Set while this thread is inside record(), so an allocation made by backtrace() does not enter
// record() again and recurse.
thread_local bool inTrace = false;

void record(std::size_t n) {
    if (!tracing.load(std::memory_order_relaxed) || inTrace)
        return;
    inTrace = true;
    // fetch_add hands each thread its own slot within a trace, without a lock. Index 8191 is the
    // last one stored; from 8192 on the allocation is only counted.
    const std::size_t i = traced.fetch_add(1, std::memory_order_relaxed);
    if (i < kMaxTraces) {
        traces[i].bytes = n;
        traces[i].frames = backtrace(traces[i].pc, kDepth);
    }
    inTrace = false;
}

void count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}

void* allocate(std::size_t n) {
    count();
    record(n);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

}  // namespace

namespace benchsupport {

std::uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t threadAllocationCount() {
    return threadAllocations;
}

void startAllocationTrace() {
    if (!std::getenv("GLINTORA_BENCH_ALLOC_TRACE"))
        return;
    void* warm[2];
    backtrace(warm, 2);  // its first call loads the unwinder, which allocates
    // Reset before tracing goes on, so the first recorded stack lands in slot 0.
    traced.store(0);
    tracing.store(true);
}

void stopAllocationTrace(const char* label) {
    const char* file = std::getenv("GLINTORA_BENCH_ALLOC_TRACE");
    // The exchange switches tracing off before the vectors below allocate, so the report does not
    // record itself. A stop without a running trace returns here.
    if (!file || !tracing.exchange(false))
        return;
    // With 10000 allocations traced, n is 8192, and the heading line prints both numbers.
    const std::size_t n = std::min(traced.load(), kMaxTraces);
    std::vector<const Stack*> order;
    for (std::size_t i = 0; i < n; ++i)
        order.push_back(&traces[i]);
    auto same = [](const Stack* a, const Stack* b) {
        return a->frames == b->frames &&
               std::memcmp(a->pc, b->pc, sizeof(void*) * static_cast<std::size_t>(a->frames)) == 0;
    };
    // Any consistent order will do: it only has to bring equal stacks next to each other for the
    // grouping below. The frame count goes first, so memcmp always compares equal lengths.
    auto less = [](const Stack* a, const Stack* b) {
        if (a->frames != b->frames)
            return a->frames < b->frames;
        return std::memcmp(a->pc, b->pc, sizeof(void*) * static_cast<std::size_t>(a->frames)) < 0;
    };
    std::sort(order.begin(), order.end(), less);
    std::vector<std::pair<std::size_t, const Stack*>> groups;
    // Each pass takes one run of equal stacks. Sorted stacks A A B give the groups (2, A) and (1,
    // B).
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j < order.size() && same(order[i], order[j]))
            ++j;
        groups.push_back({j - i, order[i]});
        i = j;
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    FILE* out = std::fopen(file, "a");
    if (!out)
        return;
    std::fprintf(out, "== %s: %zu allocations (%zu recorded)\n", label, traced.load(), n);
    for (const auto& [count, s] : groups) {
        std::fprintf(out, "-- %zu x %zu bytes\n", count, s->bytes);
        for (int f = 1; f < s->frames; ++f) {  // past record()
            // A frame holds a return address, which lies just after its call; taking one off moves
            // it back into the call, so the line looked up is the caller's. With the module at
            // 0x1000, 0x1235 prints as 0x234. Frames that dladdr cannot place are left out.
            Dl_info info{};
            if (dladdr(s->pc[f], &info) && info.dli_fname)
                std::fprintf(out, "   %s+0x%lx\n", info.dli_fname,
                             static_cast<unsigned long>(static_cast<char*>(s->pc[f]) -
                                                        static_cast<char*>(info.dli_fbase) - 1));
        }
    }
    std::fclose(out);
}

}  // namespace benchsupport

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
// Does not go through allocate(), which throws: this form must report failure by returning null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    count();
    record(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    count();
    record(n);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is not needed, because free() finds the block from the pointer alone.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
