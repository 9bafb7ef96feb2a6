#include "cb/CBCoverageRun.h"

#include "cb/CBBands.h"
#include "cb/CBLineOfSightModel.h"

namespace kestrova {

CoverageResult runCBCoverage(const CoverageCalculator& calculator, const CBSetup& setup,
                             const SiteParameters& parameters, const CoverageCalculator::Progress& progress,
                             std::stop_token stop) {
    const auto& bands = CBBands::all();
    return calculator.computeCoverage(
        parameters, CBLineOfSightModel{}, {bands.begin(), bands.end()},
        [&setup](double bearingDegrees) { return setup.gainOffsetDb(bearingDegrees); }, progress, std::move(stop));
}

}  // namespace kestrova
