#include "groundwave/LossConventions.h"

#include "groundwave/PhysicalConstants.h"

#include <cmath>
#include <numbers>

namespace kestrova::groundwave {

double freeSpaceLossDb(double distanceKm, double frequencyMHz) {
    const double wavelengthMeters = speedOfLightMetersPerSecond / (frequencyMHz * 1e6);
    return 20.0 * std::log10(4.0 * std::numbers::pi * distanceKm * 1000.0 / wavelengthMeters);
}

double isotropicLossDb(double referencedToMonopoleLossDb) { return referencedToMonopoleLossDb - groundImageDb; }

double referencedToMonopoleLossDb(double isotropicLossDb) { return isotropicLossDb + groundImageDb; }

double fieldStrengthDbMicrovoltsPerMeter(double attenuationDb, double distanceKm, double powerWatts) {
    const double monopoleGain = std::pow(10.0, 0.477);
    const double freeSpaceMillivoltsPerMeter =
        std::sqrt(freeSpaceImpedanceOhms * powerWatts * monopoleGain / (4.0 * std::numbers::pi)) / distanceKm;
    return 60.0 + 20.0 * std::log10(freeSpaceMillivoltsPerMeter) - attenuationDb;
}

}  // namespace kestrova::groundwave
