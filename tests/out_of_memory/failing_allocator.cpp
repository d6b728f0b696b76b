/*
 * Replaces the global new and delete with malloc and free behind a countdown that makes a chosen
 * allocation throw. The array and nothrow forms of new go through the plain one, so they count as
 * well. FailingAllocation starts and stops the countdown, whose state is global, so a second
 * object would overwrite the first one's.
 */
#include "out_of_memory/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

/// Allocations left before one fails; below zero, none fails.
std::atomic<long> allocationsLeft{-1};
std::atomic<bool> failsOnward{false};
std::atomic<bool> hasFailedOnce{false};

} // namespace

void* operator new(std::size_t size)
{
    // From 2, two allocations succeed and bring the counter to 0, and the third throws. With
    // failsOnward it stays at 0, so later ones throw too; otherwise -1 ends the faults.
    if (const long left = allocationsLeft.load(); left >= 0) {
        if (left == 0) {
            hasFailedOnce = true;
            if (!failsOnward)
                allocationsLeft = -1;
            throw std::bad_alloc();
        }
        allocationsLeft = left - 1;
    }
    // malloc may return null for a size of 0, which would pass for a lack of memory here.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return ::operator new(size, tag);
}

void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept
{
    std::free(memory);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}

namespace ferrovane::test {

FailingAllocation::FailingAllocation(long nth, bool onward)
{
    hasFailedOnce = false;
    failsOnward = onward;
    // Set last, since allocations count from here on.
    allocationsLeft = nth;
}

FailingAllocation::~FailingAllocation()
{
    allocationsLeft = -1;
}

bool FailingAllocation::hasFailed() const
{
    return hasFailedOnce;
}

} // namespace ferrovane::test
