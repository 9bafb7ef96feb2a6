#pragma once

#include "geodesy/GeoCoordinate.h"

#include <optional>
#include <string>
#include <string_view>

// One-line coordinate text: "36.578581, -118.291995". Pure functions that never
// touch or depend on the process locale: safe to call from any thread.
namespace kestrova::CoordinateParsing {

// Exactly two decimal-degree numbers, latitude then longitude, separated by
// commas and/or blanks; nothing when the text is anything else or out of range.
std::optional<GeoCoordinate> parse(std::string_view text);

// "%.6f, %.6f" of latitude then longitude, always with "." as decimal mark.
std::string format(const GeoCoordinate& coordinate);

}  // namespace kestrova::CoordinateParsing
