// The ray predictor gives, over every prefix of a ray, exactly what the
// point-to-point prediction gives over that prefix: the loss to the bit, the
// intermediate values, the mode, the warnings and the errors, with one
// predictor reused over rays of other lengths and spacings.
#include "itm/PointToPoint.h"
#include "itm/RayPredictor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kestrova::itm {
namespace {

std::vector<double> ray(int samples, double interval, const std::function<double(double)>& height) {
    std::vector<double> heights;
    for (int i = 0; i < samples; ++i) heights.push_back(height(interval * i));
    return heights;
}

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

void expectSame(const ItmResult& expected, const ItmResult& actual, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(bits(expected.basicTransmissionLossDb), bits(actual.basicTransmissionLossDb))
        << expected.basicTransmissionLossDb << " against " << actual.basicTransmissionLossDb;
    EXPECT_EQ(expected.error, actual.error);
    EXPECT_EQ(expected.warnings, actual.warnings);
    EXPECT_EQ(expected.mode, actual.mode);
    EXPECT_EQ(expected.horizonKind, actual.horizonKind);
    const auto& e = expected.intermediate;
    const auto& a = actual.intermediate;
    for (const auto& [x, y] : {std::pair{e.distanceMeters, a.distanceMeters},
                               {e.freeSpaceLossDb, a.freeSpaceLossDb},
                               {e.referenceAttenuationDb, a.referenceAttenuationDb},
                               {e.horizonAnglesRadians[0], a.horizonAnglesRadians[0]},
                               {e.horizonAnglesRadians[1], a.horizonAnglesRadians[1]},
                               {e.horizonDistancesMeters[0], a.horizonDistancesMeters[0]},
                               {e.horizonDistancesMeters[1], a.horizonDistancesMeters[1]},
                               {e.effectiveHeightsMeters[0], a.effectiveHeightsMeters[0]},
                               {e.effectiveHeightsMeters[1], a.effectiveHeightsMeters[1]},
                               {e.terrainIrregularityMeters, a.terrainIrregularityMeters},
                               {e.surfaceRefractivityNUnits, a.surfaceRefractivityNUnits},
                               {e.effectiveEarthCurvaturePerMeter, a.effectiveEarthCurvaturePerMeter}}) {
        EXPECT_EQ(bits(x), bits(y)) << x << " against " << y;
    }
}

void expectEveryPrefixLikePointToPoint(RayPredictor& predictor, const ItmParameters& parameters,
                                       const std::vector<double>& heights, double interval, const std::string& name) {
    const ItmProfile whole{heights, interval};
    predictor.setRay(whole);
    if (heights.empty()) {
        expectSame(predictPointToPoint(whole, parameters), predictor.predict(0), name);
        return;
    }
    for (std::size_t n = 0; n <= whole.intervalCount(); ++n) {
        expectSame(predictPointToPoint(whole.prefix(n), parameters), predictor.predict(n),
                   name + ", prefix of " + std::to_string(n) + " intervals");
    }
}

TEST(ItmRayPredictor, EveryPrefixIsThePointToPointPrediction) {
    const auto rolling = [](double x) {
        return 250.0 + 120.0 * std::sin(x / 4100.0) + 35.0 * std::sin(x / 730.0 + 1.0) + 8.0 * std::sin(x / 170.0);
    };
    const auto ridge = [](double x) { return 120.0 + 300.0 * std::exp(-std::pow((x - 6000.0) / 800.0, 2.0)); };
    ItmParameters base;
    ItmParameters high = base;
    high.transmitterHeightMeters = 40.0;
    high.polarization = Polarization::horizontal;
    high.variabilityMode = 1;
    high.timeFraction = 0.9;
    for (const ItmParameters& parameters : {base, high}) {
        RayPredictor predictor(parameters);
        // Shorter rays and other spacings in turn: the predictor's tables follow.
        expectEveryPrefixLikePointToPoint(predictor, parameters, ray(500, 30.87, rolling), 30.87, "rolling, 1\"");
        expectEveryPrefixLikePointToPoint(predictor, parameters, ray(300, 92.6, rolling), 92.6, "rolling, 3\"");
        expectEveryPrefixLikePointToPoint(predictor, parameters, ray(120, 92.6, ridge), 92.6, "ridge, 3\"");
        expectEveryPrefixLikePointToPoint(predictor, parameters, ray(600, 30.87, ridge), 30.87, "ridge, 1\"");
    }
}

TEST(ItmRayPredictor, RefusesAsThePointToPointPredictionDoes) {
    const auto gentle = [](double x) { return 100.0 + 0.01 * x; };
    ItmParameters parameters;
    RayPredictor predictor(parameters);

    // A bad height refuses the prefixes that reach it, not the shorter ones.
    auto holed = ray(40, 90.0, gentle);
    holed[25] = std::numeric_limits<double>::quiet_NaN();
    expectEveryPrefixLikePointToPoint(predictor, parameters, holed, 90.0, "NaN at 25");
    holed[25] = 100.0;
    holed[0] = std::numeric_limits<double>::infinity();
    expectEveryPrefixLikePointToPoint(predictor, parameters, holed, 90.0, "infinite first height");
    holed[0] = 100.0;
    holed[1] = -std::numeric_limits<double>::infinity();
    expectEveryPrefixLikePointToPoint(predictor, parameters, holed, 0.0, "zero interval and a bad height");
    expectEveryPrefixLikePointToPoint(predictor, parameters, ray(30, 90.0, gentle),
                                      std::numeric_limits<double>::quiet_NaN(), "NaN interval");
    expectEveryPrefixLikePointToPoint(predictor, parameters, {}, 90.0, "no heights");
    expectEveryPrefixLikePointToPoint(predictor, parameters, {100.0}, 90.0, "one height");

    // Parameters the model refuses come first, whatever the ray.
    ItmParameters tooHigh = parameters;
    tooHigh.transmitterHeightMeters = 5000.0;
    RayPredictor refusing(tooHigh);
    expectEveryPrefixLikePointToPoint(refusing, tooHigh, ray(30, 90.0, gentle), 90.0, "transmitter too high");
    expectEveryPrefixLikePointToPoint(refusing, tooHigh, holed, 0.0, "transmitter too high, bad ray");

    // Asked past the end: the whole ray.
    const auto heights = ray(30, 90.0, gentle);
    predictor.setRay({heights, 90.0});
    expectSame(predictPointToPoint({heights, 90.0}, parameters), predictor.predict(1000), "past the end");
}

}  // namespace
}  // namespace kestrova::itm
