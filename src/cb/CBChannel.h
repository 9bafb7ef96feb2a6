#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace kestrova {

// One CB channel: its number (1...40, also its identity) and carrier frequency.
// Plain value: safe to share between threads.
struct CBChannel {
    std::int64_t number = 0;
    double frequencyMHz = 0.0;

    std::int64_t id() const { return number; }
    // "Channel 19 — 27.185 MHz" (em dash, three decimals).
    std::string displayName() const;

    friend bool operator==(const CBChannel&, const CBChannel&) = default;
};

std::ostream& operator<<(std::ostream& out, const CBChannel& channel);

}  // namespace kestrova
