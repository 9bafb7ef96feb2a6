#pragma once

#include <exception>

namespace kestrova {

// Thrown by a coverage calculation whose stop was requested before every bearing
// was done; callers tell it apart from a failure by its type.
struct CoverageCancelled : std::exception {
    const char* what() const noexcept override { return "Coverage calculation cancelled"; }
};

}  // namespace kestrova
