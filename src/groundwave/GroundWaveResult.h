#pragma once

#include "groundwave/GroundWaveError.h"

#include <iosfwd>
#include <limits>

namespace kestrova::groundwave {

// Which of the two smooth-earth methods gave the field, numbered as the
// published tables number them: the flat earth with a curvature correction
// inside the crossover distance (crossoverDistanceKm), the residue series
// from it on.
enum class GroundWaveMethod { flatEarthWithCurvatureCorrection = 0, residueSeries = 1 };

std::ostream& operator<<(std::ostream& out, GroundWaveMethod method);

// One prediction. With an error every number is NaN. Plain value: safe to
// copy and to share between threads.
struct GroundWaveResult {
    // Basic transmission loss between isotropic antennas, the ground's effects
    // in the path (the convention ITM's loss follows), dB.
    double lossDb = std::numeric_limits<double>::quiet_NaN();
    // The published tables' loss, referred to short vertical monopoles over a
    // perfect conductor: lossDb + 6.02 dB (LossConventions.h).
    double referencedToMonopoleLossDb = std::numeric_limits<double>::quiet_NaN();
    double freeSpaceLossDb = std::numeric_limits<double>::quiet_NaN();
    // −20 log10 |W|: the ground wave's attenuation below the monopole's field
    // on a flat perfect conductor.
    double groundWaveAttenuationDb = std::numeric_limits<double>::quiet_NaN();
    // Field strength at the receiver for the inputs' power fed to a short
    // vertical monopole, dB(µV/m).
    double fieldStrengthDbMicrovoltsPerMeter = std::numeric_limits<double>::quiet_NaN();
    GroundWaveMethod method = GroundWaveMethod::flatEarthWithCurvatureCorrection;
    // The residue series: how many terms were summed, and whether it settled
    // within them (true for the flat-earth method).
    int seriesTerms = 0;
    bool seriesConverged = true;
    GroundWaveError error = GroundWaveError::none;

    bool ok() const { return error == GroundWaveError::none; }
};

std::ostream& operator<<(std::ostream& out, const GroundWaveResult& result);

}  // namespace kestrova::groundwave
