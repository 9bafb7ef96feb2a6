#include "cb/CBCoverageRun.h"

#include "cb/CBBands.h"
#include "cb/CBElevationPatternRays.h"
#include "cb/CBLineOfSightRays.h"
#include "cb/CBGroundWaveModel.h"
#include "cb/CBLineOfSightModel.h"
#include "cb/CBLongleyRiceModel.h"

#include <optional>

namespace kestrova {

CoverageResult runCBCoverage(const CoverageCalculator& calculator, const CBSetup& setup,
                             const SiteParameters& parameters, const CoverageCalculator::Progress& progress,
                             std::stop_token stop) {
    const auto& bands = CBBands::all();
    const auto gainOffset = [&setup](double bearingDegrees) { return setup.gainOffsetDb(bearingDegrees); };
    // A vertical-plane pattern goes over the model's levels, sample by sample.
    const auto run = [&](const RayModel& model, double terrainSpacingMeters) {
        std::optional<CBElevationPatternRays> withElevation;
        if (setup.hasElevationPattern()) withElevation.emplace(model, *setup.pattern);
        const RayModel& levels = withElevation ? static_cast<const RayModel&>(*withElevation) : model;
        return calculator.computeCoverage(parameters, levels, terrainSpacingMeters, {bands.begin(), bands.end()},
                                          gainOffset, progress, std::move(stop));
    };
    if (setup.prediction.model == CBPredictionModel::longleyRice) {
        return run(CBLongleyRiceModel(setup.antenna.polarization, setup.prediction),
                   CBLongleyRiceModel::terrainSpacingMeters);
    }
    if (setup.prediction.model == CBPredictionModel::groundWave) {
        return run(CBGroundWaveModel(setup.antenna.polarization, setup.prediction),
                   CBGroundWaveModel::terrainSpacingMeters);
    }
    // Terrain spacing 0: the fan's own samples, as a single model's run reads them.
    return run(CBLineOfSightRays{}, 0.0);
}

DirectedCoverage runCBDirectedCoverage(const CoverageCalculator& calculator, const CBSetup& setup,
                                       const SiteParameters& parameters, const CoverageCalculator::Progress& progress,
                                       std::stop_token stop) {
    const auto& bands = CBBands::all();
    const auto gainOffset = [&setup](double bearingDegrees) { return setup.gainOffsetDb(bearingDegrees); };
    // Every CB model's score is the radiated level less the path loss.
    const auto shift = [&setup](const SiteParameters& atBearing) {
        return CBLineOfSightModel::radiatedDbm(setup.talkBackParameters(atBearing))
               - CBLineOfSightModel::radiatedDbm(atBearing);
    };
    const auto run = [&](const RayModel& model, double spacingMeters) {
        return calculator.computeDirectedCoverage(parameters, model, spacingMeters, {bands.begin(), bands.end()},
                                                  gainOffset, shift, progress, std::move(stop));
    };
    if (setup.prediction.model == CBPredictionModel::longleyRice) {
        return run(CBLongleyRiceModel(setup.antenna.polarization, setup.prediction),
                   CBLongleyRiceModel::terrainSpacingMeters);
    }
    if (setup.prediction.model == CBPredictionModel::groundWave) {
        return run(CBGroundWaveModel(setup.antenna.polarization, setup.prediction),
                   CBGroundWaveModel::terrainSpacingMeters);
    }
    return run(CBLineOfSightRays{}, 0.0);
}

}  // namespace kestrova
