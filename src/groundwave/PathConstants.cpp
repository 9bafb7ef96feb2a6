#include "groundwave/PathConstants.h"

#include "groundwave/PhysicalConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrova::groundwave {

double effectiveEarthRadiusKm(double surfaceRefractivityNUnits) {
    return 6370.0 / (1.0 - 0.04665 * std::exp(0.005577 * surfaceRefractivityNUnits));
}

PathConstants pathConstants(const GroundWaveInputs& in) {
    PathConstants c;
    const double frequencyHz = in.frequencyMHz * 1e6;
    const double wavelengthKm = speedOfLightMetersPerSecond / frequencyHz / 1000.0;
    c.wavenumberPerKm = 2.0 * std::numbers::pi / wavelengthKm;
    c.effectiveEarthRadiusKm = effectiveEarthRadiusKm(in.surfaceRefractivityNUnits);
    c.nu = std::cbrt(c.effectiveEarthRadiusKm * c.wavenumberPerKm / 2.0);
    // η = ε − iσ/(ωε_0), the time factor e^{iωt}.
    const std::complex<double> eta{in.groundRelativePermittivity,
                                   -in.groundConductivitySiemensPerMeter /
                                       (vacuumPermittivityFaradsPerMeter * 2.0 * std::numbers::pi * frequencyHz)};
    c.surfaceImpedance = std::sqrt(eta - 1.0);
    if (in.polarization == Polarization::vertical) c.surfaceImpedance /= eta;
    c.q = std::complex<double>{0.0, -c.nu} * c.surfaceImpedance;
    c.lowerHeightKm = std::min(in.transmitterHeightMeters, in.receiverHeightMeters) / 1000.0;
    c.higherHeightKm = std::max(in.transmitterHeightMeters, in.receiverHeightMeters) / 1000.0;
    return c;
}

}  // namespace kestrova::groundwave
