#pragma once

#include "engine/BearingSample.h"
#include "engine/CoverageBand.h"
#include "engine/SiteParameters.h"

#include <iosfwd>
#include <vector>

namespace kestrova {

// The engine's output: the parameters as passed, the bands weakest first and one
// sample per bearing in bearing order. Immutable value: safe to share between threads.
struct CoverageResult {
    SiteParameters siteParameters;
    std::vector<CoverageBand> bands;
    std::vector<BearingSample> bearingSamples;

    friend bool operator==(const CoverageResult&, const CoverageResult&) = default;
};

std::ostream& operator<<(std::ostream& out, const CoverageResult& result);

}  // namespace kestrova
