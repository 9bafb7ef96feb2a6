#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

// Transmit power limits and watt/dBm conversions. Constants and pure
// functions: thread-safe, never fail.
namespace kestrova::CBPower {

// The application's upper limit on transmit power, whatever the power type.
inline constexpr double maxAppWatts = 1000.0;
inline constexpr std::string_view appLimitMessage = "1,000 W is the app's power limit.";

// Never above maxAppWatts; no lower bound.
constexpr double clampedToAppLimit(double watts) {
    return std::min(maxAppWatts, watts);
}

// Powers below 1e-9 W (including 0 and negative ones) give -60 dBm.
inline double dbmFromWatts(double watts) {
    return 10.0 * std::log10(std::max(watts, 1e-9) * 1000.0);
}

inline double wattsFromDbm(double dbm) {
    return std::pow(10.0, (dbm - 30.0) / 10.0);
}

}  // namespace kestrova::CBPower
