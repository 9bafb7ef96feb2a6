#pragma once

#include "itm/LineOfSightRegime.h"
#include "itm/PathParameters.h"

#include <iosfwd>

// The reference attenuation: the median attenuation relative to free space,
// before the climate and the quantiles adjust it. Each regime is fitted to
// the path once, as a curve in distance, and the curves are joined.
// Pure functions: safe from any thread.
namespace kestrova::itm::ReferenceAttenuation {

// Which curve a distance falls on: inside the smooth-earth horizon, on the
// diffraction line, or on the troposcatter line beyond it.
enum class Region { lineOfSight, diffraction, troposcatter };

std::ostream& operator<<(std::ostream& out, Region region);

using LineOfSightRegime::DiffractionLine;

// The diffraction line through two distances well beyond the horizons.
DiffractionLine fitDiffractionLine(const PathParameters& path);

// A = intercept + linear · d + logarithmic · ln d, fitted through the
// line-of-sight regime and meeting the diffraction line at the smooth-earth
// horizon. Plain value.
struct LineOfSightCurve {
    double interceptDb = 0.0;
    double linearDbPerMeter = 0.0;
    double logarithmicDb = 0.0;

    double at(double distanceMeters) const;
};

LineOfSightCurve fitLineOfSightCurve(const PathParameters& path, const DiffractionLine& diffraction);

// The troposcatter line, taking over from the diffraction line beyond
// `startMeters` (never, when the regime is undefined for this path).
// Plain value.
struct TroposcatterLine {
    double slopeDbPerMeter = 0.0;
    double interceptDb = 0.0;
    double startMeters = 0.0;

    double at(double distanceMeters) const { return slopeDbPerMeter * distanceMeters + interceptDb; }
};

TroposcatterLine fitTroposcatterLine(const PathParameters& path, const DiffractionLine& diffraction);

// The reference attenuation at `distanceMeters` (never negative, never NaN),
// and the curve it came from. Plain value.
struct Attenuation {
    double attenuationDb = 0.0;
    Region region = Region::lineOfSight;
};

// Fits only the curves the distance needs.
Attenuation at(const PathParameters& path, double distanceMeters);

}  // namespace kestrova::itm::ReferenceAttenuation
