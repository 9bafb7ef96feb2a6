#pragma once

#include <cstdint>
#include <string>

// printf-style number formatting for user-visible texts, always with "." as the
// decimal mark: the result never depends on the process locale. Pure functions:
// thread-safe.
namespace kestrova::TextFormat {

// As "%.*g" (default "%g": six significant digits, trailing zeros dropped).
std::string general(double value, int significantDigits = 6);

// As "%.*f".
std::string fixed(double value, int decimals);

// As "%d" / "%lld".
std::string integer(std::int64_t value);

}  // namespace kestrova::TextFormat
