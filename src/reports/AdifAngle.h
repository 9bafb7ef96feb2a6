#pragma once

#include <optional>
#include <string_view>

// ADIF's location form "XDDD MM.MMM" (a hemisphere letter, three digits of
// degrees, a space, minutes with three decimals), e.g. "N052 31.200" or
// "W000 07.500", as signed decimal degrees. Pure functions: thread-safe.
namespace kestrova::AdifAngle {

// N or S, 0 to 90 degrees; nothing for any other text.
std::optional<double> latitude(std::string_view text);

// E or W, 0 to 180 degrees; nothing for any other text.
std::optional<double> longitude(std::string_view text);

}  // namespace kestrova::AdifAngle
