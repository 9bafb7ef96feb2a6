#pragma once

#include "itm/ItmError.h"
#include "itm/ItmParameters.h"
#include "itm/ItmWarnings.h"
#include "itm/Variability.h"

#include <complex>

namespace kestrova::itm {

// What a prediction takes from its parameters alone, worked out once for any
// number of paths: the parameters' own error (or their warnings), and the
// terms of the wave number, the ground, the free-space loss, the quantiles
// and the climate's frequency dependence. Plain value: safe to copy and to share between threads.
struct PreparedParameters {
    ItmParameters parameters;
    ItmError error = ItmError::none;
    ItmWarnings warnings;  // when there is no error
    double waveNumberPerMeter = 0.0;
    std::complex<double> groundImpedance;
    double freeSpaceFrequencyTermDb = 0.0;  // 32.45 + 20 log10(f / MHz)
    Variability::Mode mode;
    Variability::Deviates deviates;
    Variability::FrequencyTerms frequencyTerms;
};

// Pure: safe from any thread.
PreparedParameters prepare(const ItmParameters& parameters);

}  // namespace kestrova::itm
