#include "cb/CBLongleyRiceModel.h"

#include "cb/CBLineOfSightModel.h"
#include "itm/ItmProfile.h"
#include "itm/ModelLimits.h"
#include "itm/PointToPoint.h"
#include "itm/RayPredictor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrova {

namespace {

itm::Polarization itmPolarization(CBPolarization polarization) {
    return polarization == CBPolarization::horizontal ? itm::Polarization::horizontal : itm::Polarization::vertical;
}

itm::RadioClimate itmClimate(CBRadioClimate climate) {
    switch (climate) {
    case CBRadioClimate::equatorial: return itm::RadioClimate::equatorial;
    case CBRadioClimate::continentalSubtropical: return itm::RadioClimate::continentalSubtropical;
    case CBRadioClimate::maritimeSubtropical: return itm::RadioClimate::maritimeSubtropical;
    case CBRadioClimate::desert: return itm::RadioClimate::desert;
    case CBRadioClimate::continentalTemperate: return itm::RadioClimate::continentalTemperate;
    case CBRadioClimate::maritimeTemperateOverLand: return itm::RadioClimate::maritimeTemperateOverLand;
    case CBRadioClimate::maritimeTemperateOverSea: return itm::RadioClimate::maritimeTemperateOverSea;
    }
    return itm::RadioClimate::continentalTemperate;
}

}  // namespace

CBLongleyRiceModel::CBLongleyRiceModel(CBPolarization antennaPolarization, const CBPredictionSettings& settings) {
    base_.polarization = itmPolarization(antennaPolarization);
    base_.groundRelativePermittivity = relativePermittivity(settings.ground);
    base_.groundConductivitySiemensPerMeter = conductivitySiemensPerMeter(settings.ground);
    base_.seaLevelRefractivityNUnits = CBPredictionSettings::seaLevelRefractivityNUnits;
    base_.climate = itmClimate(settings.climate);
    base_.variabilityMode = 12;
    base_.timeFraction = 0.5;
    base_.locationFraction = 0.5;
    base_.situationFraction = 0.5;
}

itm::ItmParameters CBLongleyRiceModel::itmParameters(const SiteParameters& parameters) const {
    itm::ItmParameters inputs = base_;
    inputs.transmitterHeightMeters = parameters.antennaHeightAboveGroundMeters;
    inputs.receiverHeightMeters = parameters.receiverHeightAboveGroundMeters;
    inputs.frequencyMHz = parameters.frequencyMHz;
    return inputs;
}

itm::ItmError CBLongleyRiceModel::inputError(const SiteParameters& parameters) const {
    // Any path the model takes: two points a kilometre apart.
    const std::array<double, 2> flat{0.0, 0.0};
    itm::ItmWarnings ignored;
    return itm::ModelLimits::checkInputs(itmParameters(parameters), {flat, minimumDistanceMeters}, ignored);
}

LongleyRicePrediction CBLongleyRiceModel::predict(std::span<const double> rayElevationsMeters, double intervalMeters,
                                                  std::size_t receiverIndex, const SiteParameters& parameters) const {
    const itm::ItmProfile ray{rayElevationsMeters, intervalMeters};
    const std::size_t receiver = std::min(receiverIndex, ray.intervalCount());
    const std::size_t intervals = modelIntervals(receiver, intervalMeters, ray.intervalCount());
    // A ray of fewer than two points is the model's to refuse too.
    const itm::ItmProfile path = ray.elevationsMeters.size() < 2 ? ray : ray.prefix(intervals);
    LongleyRicePrediction prediction;
    prediction.receiverDistanceMeters = static_cast<double>(receiver) * intervalMeters;
    prediction.modelDistanceMeters = path.distanceMeters();
    prediction.itm = itm::predictPointToPoint(path, itmParameters(parameters));
    prediction.lossDb = prediction.itm.basicTransmissionLossDb;
    prediction.levelDbm =
        prediction.itm.ok() ? CBLineOfSightModel::radiatedDbm(parameters) - prediction.lossDb : refusedScore;
    return prediction;
}

std::size_t CBLongleyRiceModel::modelIntervals(std::size_t receiverIntervals, double intervalMeters,
                                               std::size_t rayIntervals) {
    std::size_t intervals = receiverIntervals;
    if (static_cast<double>(intervals) * intervalMeters < minimumDistanceMeters && intervalMeters > 0.0) {
        intervals = static_cast<std::size_t>(std::ceil(minimumDistanceMeters / intervalMeters));
        if (static_cast<double>(intervals) * intervalMeters < minimumDistanceMeters) ++intervals;
        // A ray that ends sooner is the model's to refuse.
        intervals = std::min(intervals, rayIntervals);
    }
    return intervals;
}

void CBLongleyRiceModel::scoreSamples(const TerrainProfile& ray, std::size_t stride, const SiteParameters& parameters,
                                      std::span<double> scores) const {
    const std::vector<double> heights = elevations(ray);
    const double interval = intervalMeters(ray);
    if (heights.size() < 2) {
        for (std::size_t n = 1; n <= scores.size(); ++n) {
            scores[n - 1] = predict(heights, interval, n * stride, parameters).levelDbm;
        }
        return;
    }
    // The prefixes share the parameters' terms and the sample distances: the
    // ray predictor works them out once and gives each prefix exactly what
    // predict() gives it.
    const itm::ItmProfile whole{heights, interval};
    itm::RayPredictor predictor(itmParameters(parameters));
    predictor.setRay(whole);
    const double radiated = CBLineOfSightModel::radiatedDbm(parameters);
    for (std::size_t n = 1; n <= scores.size(); ++n) {
        const std::size_t receiver = std::min(n * stride, whole.intervalCount());
        const itm::ItmResult result = predictor.predict(modelIntervals(receiver, interval, whole.intervalCount()));
        scores[n - 1] = result.ok() ? radiated - result.basicTransmissionLossDb : refusedScore;
    }
}

std::vector<double> CBLongleyRiceModel::elevations(TerrainProfileView profile) {
    std::vector<double> heights;
    heights.reserve(profile.points.size());
    for (const TerrainProfilePoint& point : profile.points) heights.push_back(point.groundElevationMeters);
    return heights;
}

double CBLongleyRiceModel::intervalMeters(TerrainProfileView profile) {
    // The sampler spaces its points evenly; the interval follows from the whole length.
    return profile.points.size() < 2 ? 0.0
                                     : profile.totalDistanceMeters() / static_cast<double>(profile.points.size() - 1);
}

}  // namespace kestrova
