#pragma once

// Heap allocations made on the calling thread, counted by a replacement of
// every unaligned operator new. The replacements are definitions: include
// this header in one source file of a test program only.

#include <cstdlib>
#include <new>

namespace testsupport {
inline thread_local long threadAllocations = 0;
}  // namespace testsupport

// GCC pairs the malloc/free inside these replacements with new/delete at
// inlined call sites and warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++testsupport::threadAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// Every other unaligned form is replaced too: a sanitizer runtime supplies its
// own, and memory from its operator new must not reach our free().
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++testsupport::threadAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
