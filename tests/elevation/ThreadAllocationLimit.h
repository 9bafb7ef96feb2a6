#pragma once

#include "base/SanitizerBuild.h"

#include <cstddef>

namespace kestrova::testing {

// For the life of the object, any operator new on the constructing thread asking
// for more than `largestBytes` throws std::bad_alloc, as an exhausted heap would.
// Other threads are not affected. The executable that uses it must list
// ThreadAllocationLimit.cpp among its own sources (it replaces operator new).
// Under ThreadSanitizer built with clang, whose runtime brings its own operator new
// and links it whole, nothing can replace it: there the limit is not enforced.
class ThreadAllocationLimit {
public:
#if defined(KESTROVA_THREAD_SANITIZER)
    static constexpr bool enforced = false;
#else
    static constexpr bool enforced = true;
#endif

    explicit ThreadAllocationLimit(std::size_t largestBytes);
    ~ThreadAllocationLimit();
    ThreadAllocationLimit(const ThreadAllocationLimit&) = delete;
    ThreadAllocationLimit& operator=(const ThreadAllocationLimit&) = delete;

private:
    std::size_t previous_;
};

}  // namespace kestrova::testing
