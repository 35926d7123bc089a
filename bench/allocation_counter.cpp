/*
 * Replaces the global operator new and delete with versions over malloc, aligned_alloc and free
 * that count requests. The new forms go through allocate() or allocateAligned(), which raise one
 * thread-local counter; allocationCount() reads it, and a caller takes the difference between two
 * readings on the same thread. Deletes leave the counter alone.
 */
#include "bench/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so counting needs no atomics and only the engine's own thread is seen.
thread_local std::uint64_t allocations = 0;

void* allocate(std::size_t size) noexcept {
    // Counted before the attempt, so a request that fails is counted as well.
    ++allocations;
    // malloc(0) may return null, which orThrow() would take for a failure, so an empty request
    // asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    ++allocations;
    auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a whole number of alignments.
    std::size_t rounded = (size == 0 ? 1 : size);
    // Rounds up by integer division: size 20 at alignment 16 gives 35 / 16 = 2, so 32 bytes.
    rounded = (rounded + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

// Turns a null result into the exception the plain forms of new must throw; the nothrow forms skip
// this and hand the null to their caller.
void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace bench {
std::uint64_t allocationCount() { return allocations; }
}  // namespace bench

void* operator new(std::size_t size) { return orThrow(allocate(size)); }
void* operator new[](std::size_t size) { return orThrow(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(size, a);
}

// malloc and aligned_alloc memory both go back through free.
void operator delete(void* p) noexcept { std::free(p); }
// The size and alignment passed to the forms below are ignored, since free needs only the pointer.
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
