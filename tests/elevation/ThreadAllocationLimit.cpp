#include "ThreadAllocationLimit.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace kestrova::testing {

namespace {

// Per thread, so the limit never reaches threads the test did not mean to starve.
thread_local std::size_t largestAllowed = std::numeric_limits<std::size_t>::max();

}  // namespace

ThreadAllocationLimit::ThreadAllocationLimit(std::size_t largestBytes) : previous_(largestAllowed) {
    largestAllowed = largestBytes;
}

ThreadAllocationLimit::~ThreadAllocationLimit() { largestAllowed = previous_; }

}  // namespace kestrova::testing

#if !defined(KESTROVA_THREAD_SANITIZER)

namespace kestrova::testing {
namespace {

void* allocate(std::size_t bytes) {
    if (bytes > largestAllowed) throw std::bad_alloc();
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
    throw std::bad_alloc();
}

}  // namespace
}  // namespace kestrova::testing

// The plain and array forms, with and without nothrow, all over malloc and free, so
// that every pointer from them is freed by the matching replacement below.
void* operator new(std::size_t bytes) { return kestrova::testing::allocate(bytes); }
void* operator new[](std::size_t bytes) { return kestrova::testing::allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return kestrova::testing::allocate(bytes);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return kestrova::testing::allocate(bytes);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

#endif
