#include "itm/ModelLimits.h"

#include "itm/Variability.h"

#include <array>
#include <cmath>

namespace kestrova::itm::ModelLimits {

namespace {

bool within(double value, double low, double high) { return value >= low && value <= high; }

bool strictlyBetweenZeroAndOne(double value) { return value > 0.0 && value < 1.0; }

}  // namespace

ItmError checkInputs(const ItmParameters& parameters, const ItmProfile& profile, ItmWarnings& warnings) {
    ItmWarnings parameterWarnings;
    if (const ItmError error = checkParameters(parameters, parameterWarnings); error != ItmError::none) return error;
    if (const ItmError error = checkProfile(profile); error != ItmError::none) return error;
    warnings.bits |= parameterWarnings.bits;
    return ItmError::none;
}

ItmError checkParameters(const ItmParameters& parameters, ItmWarnings& warnings) {
    const double tx = parameters.transmitterHeightMeters;
    const double rx = parameters.receiverHeightMeters;
    if (!within(tx, 0.5, 3000.0)) return ItmError::transmitterHeightOutOfRange;
    if (!within(rx, 0.5, 3000.0)) return ItmError::receiverHeightOutOfRange;
    if (!within(parameters.frequencyMHz, 20.0, 20000.0)) return ItmError::frequencyOutOfRange;
    if (!within(parameters.seaLevelRefractivityNUnits, 250.0, 400.0)) return ItmError::seaLevelRefractivityOutOfRange;
    const int climate = static_cast<int>(parameters.climate);
    if (climate < 1 || climate > 7) return ItmError::unknownClimate;
    if (parameters.polarization != Polarization::horizontal && parameters.polarization != Polarization::vertical) {
        return ItmError::unknownPolarization;
    }
    if (!(parameters.groundRelativePermittivity >= 1.0)) return ItmError::permittivityOutOfRange;
    if (!(parameters.groundConductivitySiemensPerMeter > 0.0) ||
        !std::isfinite(parameters.groundConductivitySiemensPerMeter)) {
        return ItmError::conductivityOutOfRange;
    }
    if (!Variability::decodeMode(parameters.variabilityMode)) return ItmError::unknownVariabilityMode;
    if (!strictlyBetweenZeroAndOne(parameters.timeFraction)) return ItmError::timeFractionOutOfRange;
    if (!strictlyBetweenZeroAndOne(parameters.locationFraction)) return ItmError::locationFractionOutOfRange;
    if (!strictlyBetweenZeroAndOne(parameters.situationFraction)) return ItmError::situationFractionOutOfRange;

    if (tx < 1.0 || tx > 1000.0) warnings.add(ItmWarning::transmitterHeightNearLimit);
    if (rx < 1.0 || rx > 1000.0) warnings.add(ItmWarning::receiverHeightNearLimit);
    if (parameters.frequencyMHz < 40.0) warnings.add(ItmWarning::frequencyBelow40MHz);
    if (parameters.frequencyMHz > 10000.0) warnings.add(ItmWarning::frequencyAbove10GHz);
    return ItmError::none;
}

ItmError checkProfile(const ItmProfile& profile) {
    if (profile.elevationsMeters.size() < 2) return ItmError::profileTooShort;
    if (!(profile.intervalMeters > 0.0) || !std::isfinite(profile.intervalMeters)) {
        return ItmError::profileIntervalInvalid;
    }
    // Any infinity or NaN makes the sum of the differences x - x a NaN; the
    // sum has no branch to mispredict and four short chains of additions.
    const double* heights = profile.elevationsMeters.data();
    const std::size_t count = profile.elevationsMeters.size();
    std::array<double, 4> zeros{};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) zeros[k] += heights[i + k] - heights[i + k];
    }
    for (; i < count; ++i) zeros[0] += heights[i] - heights[i];
    if (!((zeros[0] + zeros[1]) + (zeros[2] + zeros[3]) == 0.0)) return ItmError::profileElevationInvalid;
    return ItmError::none;
}

ItmError checkPath(const PathParameters& path, double distanceMeters, ItmWarnings& warnings) {
    if (!within(path.surfaceRefractivityNUnits, 150.0, 400.0)) return ItmError::surfaceRefractivityOutOfRange;
    if (!within(path.curvaturePerMeter, 75e-9, 250e-9)) return ItmError::effectiveEarthOutOfRange;
    if (path.groundImpedance.real() <= std::abs(path.groundImpedance.imag())) {
        return ItmError::groundImpedanceOutOfRange;
    }
    if (!within(distanceMeters, 1e3, 2000e3)) return ItmError::pathDistanceOutOfRange;

    if (path.surfaceRefractivityNUnits < 250.0) warnings.add(ItmWarning::lowSurfaceRefractivity);
    if (distanceMeters > 1000e3) warnings.add(ItmWarning::pathLongerThan1000Km);
    // Beyond an 11° slope between the antennas the geometry is no longer small-angle.
    const double steepestDistance =
        std::abs(path.effectiveHeightsMeters[0] - path.effectiveHeightsMeters[1]) / 200e-3;
    if (distanceMeters < steepestDistance) warnings.add(ItmWarning::pathSteeperThanSmallAngles);

    constexpr ItmWarning angleLarge[2] = {ItmWarning::transmitterHorizonAngleLarge,
                                          ItmWarning::receiverHorizonAngleLarge};
    constexpr ItmWarning veryNear[2] = {ItmWarning::transmitterHorizonVeryNear, ItmWarning::receiverHorizonVeryNear};
    constexpr ItmWarning veryFar[2] = {ItmWarning::transmitterHorizonVeryFar, ItmWarning::receiverHorizonVeryFar};
    for (std::size_t j = 0; j < 2; ++j) {
        if (std::abs(path.horizonAnglesRadians[j]) > 200e-3) warnings.add(angleLarge[j]);
        if (path.horizonDistancesMeters[j] < 0.1 * path.smoothEarthHorizonsMeters[j]) warnings.add(veryNear[j]);
        if (path.horizonDistancesMeters[j] > 3.0 * path.smoothEarthHorizonsMeters[j]) warnings.add(veryFar[j]);
    }
    return ItmError::none;
}

}  // namespace kestrova::itm::ModelLimits
