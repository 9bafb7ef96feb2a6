#include "itm/PropagationConstants.h"

#include <array>
#include <cmath>

namespace kestrova::itm::PropagationConstants {

double systemElevationMeters(const ItmProfile& profile) {
    // The first and last tenth are left out: the ground under the antennas
    // says little about the air the path crosses.
    const std::size_t intervals = profile.intervalCount();
    const std::size_t skipped = static_cast<std::size_t>(0.1 * static_cast<double>(intervals));
    // Four interleaved partial sums: four short chains of additions rather than one long one.
    const double* heights = profile.elevationsMeters.data();
    const std::size_t end = intervals - skipped + 1;
    std::array<double, 4> sums{};
    std::size_t i = skipped;
    for (; i + 4 <= end; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) sums[k] += heights[i + k];
    }
    for (std::size_t k = 0; i < end; ++i, ++k) sums[k] += heights[i];
    return ((sums[0] + sums[1]) + (sums[2] + sums[3])) / static_cast<double>(end - skipped);
}

double surfaceRefractivityNUnits(double seaLevelRefractivityNUnits, double systemElevationMeters) {
    if (systemElevationMeters == 0.0) return seaLevelRefractivityNUnits;
    return seaLevelRefractivityNUnits * std::exp(-systemElevationMeters / 9460.0);
}

double effectiveEarthCurvaturePerMeter(double surfaceRefractivityNUnits) {
    constexpr double actualEarthCurvaturePerMeter = 157e-9;
    return actualEarthCurvaturePerMeter * (1.0 - 0.04665 * std::exp(surfaceRefractivityNUnits / 179.3));
}

std::complex<double> groundImpedance(double relativePermittivity, double conductivitySiemensPerMeter,
                                     double waveNumberPerMeter, Polarization polarization) {
    constexpr double freeSpaceImpedanceOhms = 376.62;
    const std::complex<double> complexPermittivity{
        relativePermittivity, freeSpaceImpedanceOhms * conductivitySiemensPerMeter / waveNumberPerMeter};
    const std::complex<double> horizontal = std::sqrt(complexPermittivity - 1.0);
    return polarization == Polarization::vertical ? horizontal / complexPermittivity : horizontal;
}

}  // namespace kestrova::itm::PropagationConstants
