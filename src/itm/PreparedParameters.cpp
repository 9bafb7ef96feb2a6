#include "itm/PreparedParameters.h"

#include "itm/InverseNormal.h"
#include "itm/ModelLimits.h"
#include "itm/PropagationConstants.h"

#include <cmath>

namespace kestrova::itm {

PreparedParameters prepare(const ItmParameters& parameters) {
    PreparedParameters prepared;
    prepared.parameters = parameters;
    prepared.error = ModelLimits::checkParameters(parameters, prepared.warnings);
    if (prepared.error != ItmError::none) return prepared;
    prepared.waveNumberPerMeter = PropagationConstants::waveNumberPerMeter(parameters.frequencyMHz);
    prepared.groundImpedance = PropagationConstants::groundImpedance(
        parameters.groundRelativePermittivity, parameters.groundConductivitySiemensPerMeter,
        prepared.waveNumberPerMeter, parameters.polarization);
    prepared.freeSpaceFrequencyTermDb = 32.45 + 20.0 * std::log10(parameters.frequencyMHz);
    prepared.mode = *Variability::decodeMode(parameters.variabilityMode);
    prepared.deviates = {InverseNormal::complementaryQuantile(parameters.timeFraction),
                         InverseNormal::complementaryQuantile(parameters.locationFraction),
                         InverseNormal::complementaryQuantile(parameters.situationFraction)};
    prepared.frequencyTerms = Variability::frequencyTerms(parameters.climate, prepared.waveNumberPerMeter);
    return prepared;
}

}  // namespace kestrova::itm
