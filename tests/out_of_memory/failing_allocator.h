#pragma once

namespace ferrovane::test {

/// While one lives, the program's nth allocation from now fails with std::bad_alloc, and with `onward` every
/// allocation after it as well, as when memory has run out.
class FailingAllocation {
public:
    FailingAllocation(long nth, bool onward);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    /// Whether an allocation has failed.
    bool hasFailed() const;
};

} // namespace ferrovane::test
