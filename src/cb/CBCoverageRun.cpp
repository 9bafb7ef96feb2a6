#include "cb/CBCoverageRun.h"

#include "cb/CBBands.h"
#include "cb/CBLineOfSightRays.h"
#include "cb/CBGroundWaveModel.h"
#include "cb/CBLongleyRiceModel.h"

namespace kestrova {

CoverageResult runCBCoverage(const CoverageCalculator& calculator, const CBSetup& setup,
                             const SiteParameters& parameters, const CoverageCalculator::Progress& progress,
                             std::stop_token stop) {
    const auto& bands = CBBands::all();
    const auto gainOffset = [&setup](double bearingDegrees) { return setup.gainOffsetDb(bearingDegrees); };
    if (setup.prediction.model == CBPredictionModel::longleyRice) {
        return calculator.computeCoverage(parameters, CBLongleyRiceModel(setup.antenna.polarization, setup.prediction),
                                          CBLongleyRiceModel::terrainSpacingMeters, {bands.begin(), bands.end()},
                                          gainOffset, progress, std::move(stop));
    }
    if (setup.prediction.model == CBPredictionModel::groundWave) {
        return calculator.computeCoverage(parameters, CBGroundWaveModel(setup.antenna.polarization, setup.prediction),
                                          CBGroundWaveModel::terrainSpacingMeters, {bands.begin(), bands.end()},
                                          gainOffset, progress, std::move(stop));
    }
    // Terrain spacing 0: the fan's own samples, as a single model's run reads them.
    return calculator.computeCoverage(parameters, CBLineOfSightRays{}, 0.0, {bands.begin(), bands.end()}, gainOffset,
                                      progress, std::move(stop));
}

}  // namespace kestrova
