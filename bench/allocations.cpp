/*
 * Replaces the global operator new and delete with malloc and free, and counts each call of new so
 * that a benchmark can take the difference around its loop.
 */
#include "bench/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocations = 0;

} // namespace

std::size_t ferrovane::bench::allocationCount()
{
    return allocations;
}

#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer null for size 0, which would pass for a failure here.
    if (void* memory = std::malloc(size > 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}
#endif
