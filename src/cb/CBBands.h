#pragma once

#include "engine/CoverageBand.h"

#include <array>

// The three CB signal-strength bands, on S-meter levels in dBm. Constants built
// once on first use (thread-safe) and never changed afterwards.
namespace kestrova::CBBands {

const CoverageBand& marginal();  // S3 to S6, at least -109 dBm
const CoverageBand& good();      // S6 to S9, at least -91 dBm
const CoverageBand& strong();    // S9 or better, at least -73 dBm

// marginal, good, strong: ascending strength.
const std::array<CoverageBand, 3>& all();

}  // namespace kestrova::CBBands
