#pragma once

#include <cstddef>

namespace kestrova::testing {

// For the life of the object, any operator new on the constructing thread asking
// for more than `largestBytes` throws std::bad_alloc, as an exhausted heap would.
// Other threads are not affected. The executable that uses it must list
// ThreadAllocationLimit.cpp among its own sources (it replaces operator new).
class ThreadAllocationLimit {
public:
    explicit ThreadAllocationLimit(std::size_t largestBytes);
    ~ThreadAllocationLimit();
    ThreadAllocationLimit(const ThreadAllocationLimit&) = delete;
    ThreadAllocationLimit& operator=(const ThreadAllocationLimit&) = delete;

private:
    std::size_t previous_;
};

}  // namespace kestrova::testing
