#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kestrova {

// One CB channel: its number, carrier frequency and, in a band plan of two sets,
// the set's name ("UK", "CEPT"; number and set are its identity within a plan).
// Plain value: safe to share between threads.
struct CBChannel {
    std::int64_t number = 0;
    double frequencyMHz = 0.0;
    std::string_view set = {};

    std::int64_t id() const { return number; }
    // "Channel 19 — 27.185 MHz", "UK 19 — 27.78125 MHz" (em dash; three
    // decimals, or up to five where the frequency needs them).
    std::string displayName() const;

    friend bool operator==(const CBChannel&, const CBChannel&) = default;
};

std::ostream& operator<<(std::ostream& out, const CBChannel& channel);

}  // namespace kestrova
