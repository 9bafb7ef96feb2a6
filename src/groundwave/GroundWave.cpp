#include "groundwave/GroundWave.h"

#include "groundwave/FlatEarthField.h"
#include "groundwave/InputLimits.h"
#include "groundwave/LossConventions.h"
#include "groundwave/PathConstants.h"
#include "groundwave/ResidueSeries.h"

#include <cmath>

namespace kestrova::groundwave {

double crossoverDistanceKm(double frequencyMHz) { return 80.0 * std::pow(frequencyMHz, -1.0 / 3.0); }

GroundWaveResult basicTransmissionLoss(const GroundWaveInputs& inputs) {
    GroundWaveResult result;
    result.error = checkInputs(inputs);
    if (!result.ok()) return result;

    const PathConstants constants = pathConstants(inputs);
    double fieldRatio = 0.0;
    if (inputs.distanceKm < crossoverDistanceKm(inputs.frequencyMHz)) {
        result.method = GroundWaveMethod::flatEarthWithCurvatureCorrection;
        fieldRatio = FlatEarth::fieldRatio(constants, inputs.distanceKm);
    } else {
        result.method = GroundWaveMethod::residueSeries;
        const ResidueSeries::Field field = ResidueSeries::fieldRatio(constants, inputs.distanceKm);
        fieldRatio = field.ratio;
        result.seriesTerms = field.terms;
        result.seriesConverged = field.converged;
    }
    if (std::isnan(fieldRatio)) {
        result.error = GroundWaveError::noFiniteField;
        return result;
    }

    result.freeSpaceLossDb = freeSpaceLossDb(inputs.distanceKm, inputs.frequencyMHz);
    result.groundWaveAttenuationDb = -20.0 * std::log10(fieldRatio);
    result.referencedToMonopoleLossDb = result.freeSpaceLossDb + result.groundWaveAttenuationDb;
    result.lossDb = isotropicLossDb(result.referencedToMonopoleLossDb);
    result.fieldStrengthDbMicrovoltsPerMeter = fieldStrengthDbMicrovoltsPerMeter(
        result.groundWaveAttenuationDb, inputs.distanceKm, inputs.transmitterPowerWatts);
    return result;
}

}  // namespace kestrova::groundwave
