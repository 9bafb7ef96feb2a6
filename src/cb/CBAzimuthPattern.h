#pragma once

#include "base/RawValue.h"

#include <array>
#include <string_view>

namespace kestrova {

// An antenna's radiation pattern in the horizontal plane. Pure functions:
// thread-safe.
enum class CBAzimuthPattern { omnidirectional, horizontalDipole };

template <>
struct RawValueCases<CBAzimuthPattern> {
    static constexpr std::array cases{CBAzimuthPattern::omnidirectional, CBAzimuthPattern::horizontalDipole};
};

namespace CBAzimuthPatterns {
// The pattern never reports less than this.
inline constexpr double nullFloorDb = -25.0;
}  // namespace CBAzimuthPatterns

constexpr std::string_view rawValue(CBAzimuthPattern pattern) {
    switch (pattern) {
    case CBAzimuthPattern::omnidirectional: return "omnidirectional";
    case CBAzimuthPattern::horizontalDipole: return "horizontalDipole";
    }
    return {};
}

// Gain in dB (never above 0, never below nullFloorDb) towards a receiver on
// `bearingDegrees`, relative to the antenna's stated gain; `axisBearingDegrees`
// is the bearing of a horizontal dipole's wire. Only the difference matters.
double gainOffsetDb(CBAzimuthPattern pattern, double bearingDegrees, double axisBearingDegrees);

}  // namespace kestrova
