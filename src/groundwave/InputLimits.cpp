#include "groundwave/InputLimits.h"

#include <cmath>

namespace kestrova::groundwave {

namespace {

// Written as "inside" tests so that a NaN fails them.
bool within(double value, double low, double high) { return value >= low && value <= high; }

bool finiteAbove(double value, double low) { return value > low && std::isfinite(value); }

}  // namespace

GroundWaveError checkInputs(const GroundWaveInputs& in) {
    if (!within(in.transmitterHeightMeters, 0.0, 50.0)) return GroundWaveError::transmitterHeightOutOfRange;
    if (!within(in.receiverHeightMeters, 0.0, 50.0)) return GroundWaveError::receiverHeightOutOfRange;
    if (!within(in.frequencyMHz, 0.01, 30.0)) return GroundWaveError::frequencyOutOfRange;
    if (!finiteAbove(in.transmitterPowerWatts, 0.0)) return GroundWaveError::transmitterPowerOutOfRange;
    if (!within(in.surfaceRefractivityNUnits, 250.0, 400.0)) return GroundWaveError::surfaceRefractivityOutOfRange;
    if (!within(in.distanceKm, 0.001, 10000.0)) return GroundWaveError::distanceOutOfRange;
    if (!(in.groundRelativePermittivity >= 1.0 && std::isfinite(in.groundRelativePermittivity))) {
        return GroundWaveError::permittivityOutOfRange;
    }
    if (!finiteAbove(in.groundConductivitySiemensPerMeter, 0.0)) return GroundWaveError::conductivityOutOfRange;
    if (in.polarization != Polarization::horizontal && in.polarization != Polarization::vertical) {
        return GroundWaveError::unknownPolarization;
    }
    return GroundWaveError::none;
}

}  // namespace kestrova::groundwave
