#include "cb/CBGroundWaveModel.h"

#include "cb/CBLineOfSightModel.h"
#include "cb/CBLongleyRiceModel.h"
#include "groundwave/TerrainPath.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kestrova {

CBGroundWaveModel::CBGroundWaveModel(CBPolarization antennaPolarization, const CBPredictionSettings& settings) {
    base_.polarization = antennaPolarization == CBPolarization::horizontal ? groundwave::Polarization::horizontal
                                                                            : groundwave::Polarization::vertical;
    base_.groundRelativePermittivity = relativePermittivity(settings.ground);
    base_.groundConductivitySiemensPerMeter = conductivitySiemensPerMeter(settings.ground);
    base_.seaLevelRefractivityNUnits = CBPredictionSettings::seaLevelRefractivityNUnits;
}

groundwave::TerrainPathInputs CBGroundWaveModel::pathInputs(const SiteParameters& parameters) const {
    groundwave::TerrainPathInputs inputs = base_;
    inputs.transmitterHeightMeters = parameters.antennaHeightAboveGroundMeters;
    inputs.receiverHeightMeters = parameters.receiverHeightAboveGroundMeters;
    inputs.frequencyMHz = parameters.frequencyMHz;
    return inputs;
}

groundwave::GroundWaveError CBGroundWaveModel::inputError(const SiteParameters& parameters) const {
    // Any path the method takes: two points a kilometre apart.
    const std::array<double, 2> flat{0.0, 0.0};
    return groundwave::terrainPathLoss(flat, 1000.0, pathInputs(parameters)).error;
}

double CBGroundWaveModel::levelDbm(const groundwave::TerrainPathResult& path, const SiteParameters& parameters) {
    return path.ok() ? CBLineOfSightModel::radiatedDbm(parameters) - path.lossDb : refusedScore;
}

GroundWavePrediction CBGroundWaveModel::predict(std::span<const double> rayElevationsMeters, double intervalMeters,
                                                std::size_t receiverIndex, const SiteParameters& parameters) const {
    const std::size_t last = rayElevationsMeters.empty() ? 0 : rayElevationsMeters.size() - 1;
    const std::size_t receiver = std::min(receiverIndex, last);
    GroundWavePrediction prediction;
    prediction.receiverDistanceMeters = static_cast<double>(receiver) * intervalMeters;
    prediction.path = groundwave::terrainPathLoss(rayElevationsMeters.first(rayElevationsMeters.empty() ? 0 : receiver + 1),
                                                  intervalMeters, pathInputs(parameters));
    prediction.lossDb = prediction.path.lossDb;
    prediction.levelDbm = levelDbm(prediction.path, parameters);
    return prediction;
}

void CBGroundWaveModel::scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                                     std::span<double> scores) const {
    const std::vector<double> heights = CBLongleyRiceModel::elevations(ray);
    groundwave::TerrainPathPredictor predictor(pathInputs(parameters));
    predictor.setProfile(heights, CBLongleyRiceModel::intervalMeters(ray));
    for (std::size_t n = 1; n <= scores.size(); ++n) {
        const std::size_t point = n * stride;
        scores[n - 1] = point < heights.size() ? levelDbm(predictor.predict(point), parameters) : refusedScore;
    }
}

}  // namespace kestrova
