#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

namespace kestrova {

// A directional antenna's measured or computed pattern, as read from a pattern
// file: relative gains in dB (the largest 0) in the horizontal plane and, where
// the file has one, in the vertical plane through the front of the beam. Plain
// value: safe to share between threads.
struct CBAntennaPattern {
    // The pattern never reports less than this, so that a deep null stays a number.
    static constexpr double floorDb = -60.0;
    static constexpr int azimuthSteps = 360;
    static constexpr int elevationSteps = 181;

    // azimuthDb[i]: i degrees clockwise from the pattern's front.
    std::vector<double> azimuthDb = std::vector<double>(azimuthSteps, 0.0);
    // Empty, or elevationDb[i]: (i - 90) degrees above the horizon toward the front.
    std::vector<double> elevationDb;
    // The bearing the file itself turns the front to (SPLAT!'s rotation), degrees true.
    double fileRotationDegrees = 0.0;
    // The peak gain the file states, in dBi, where it states one.
    std::optional<double> peakGainDbi;

    bool hasElevation() const { return !elevationDb.empty(); }

    // Gain relative to the peak toward `degreesFromFront` (any value; whole turns
    // are taken off), interpolated between whole degrees.
    double azimuthOffsetDb(double degreesFromFront) const;
    // Gain relative to the vertical plane's peak toward `elevationDegrees` above
    // the horizon (clamped to +-90), interpolated; 0 without an elevation pattern.
    // The two planes multiply: the gain toward a direction is the peak gain plus
    // both offsets.
    double elevationOffsetDb(double elevationDegrees) const;
    // Front (0 degrees) less back (180 degrees), dB.
    double frontToBackDb() const { return azimuthDb.front() - azimuthDb[azimuthSteps / 2]; }

    friend bool operator==(const CBAntennaPattern&, const CBAntennaPattern&) = default;
};

std::ostream& operator<<(std::ostream& out, const CBAntennaPattern& pattern);

// The elevation angle, degrees above the horizon, at which an antenna `riseMeters`
// below the far end sees it `distanceMeters` away over the (k = 4/3) earth.
double pathElevationDegrees(double riseMeters, double distanceMeters);

}  // namespace kestrova
