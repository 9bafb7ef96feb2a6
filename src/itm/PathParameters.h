#pragma once

#include "itm/ItmParameters.h"
#include "itm/ItmProfile.h"
#include "itm/SampleDistances.h"
#include "itm/PreparedParameters.h"

#include <array>
#include <complex>

namespace kestrova::itm {

// Everything the three propagation regimes read about one path, fixed for
// that path: computed once, then used for every distance the regimes are
// asked about. Index 0 is the transmitter, index 1 the receiver.
// Plain value: safe to copy and to share between threads.
struct PathParameters {
    double waveNumberPerMeter = 0.0;
    double curvaturePerMeter = 0.0;  // γ_e
    double surfaceRefractivityNUnits = 0.0;
    double terrainIrregularityMeters = 0.0;
    std::complex<double> groundImpedance;
    std::array<double, 2> antennaHeightsMeters{};
    std::array<double, 2> effectiveHeightsMeters{};
    std::array<double, 2> horizonDistancesMeters{};
    std::array<double, 2> horizonAnglesRadians{};

    // Derived by `withDerivedDistances`:
    std::array<double, 2> smoothEarthHorizonsMeters{};
    double smoothEarthLineOfSightMeters = 0.0;  // the two smooth-earth horizons together
    double lineOfSightMeters = 0.0;             // the two actual horizons together
    // The angle the two horizon rays make, never below the one a smooth
    // earth reaching to both horizons would make. Negative: they diverge.
    double horizonRaysAngleRadians = 0.0;
};

// Fills in the derived distances from the fields above them.
PathParameters withDerivedDistances(PathParameters path);

// The path as the regimes see it: the atmosphere and ground constants of
// `parameters` at the profile's height, and what the profile's terrain
// makes of the antennas. Pure: safe from any thread.
PathParameters describePath(const ItmProfile& profile, const ItmParameters& parameters);

// The same with the parameters prepared and the sample distances at hand.
PathParameters describePath(const ItmProfile& profile, const PreparedParameters& prepared,
                            const SampleDistances& distances);

}  // namespace kestrova::itm
