// The whole model on synthetic paths: what any prediction must respect,
// and the errors and warnings the limits give.
#include "itm/PointToPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova::itm {
namespace {

constexpr double interval = 100.0;

// Heights every 100 m for `kilometres`, from a function of the distance in metres.
std::vector<double> terrain(double kilometres, const std::function<double(double)>& height) {
    std::vector<double> heights;
    const int intervals = static_cast<int>(std::lround(kilometres * 1000.0 / interval));
    for (int i = 0; i <= intervals; ++i) heights.push_back(height(i * interval));
    return heights;
}

double flat(double) { return 100.0; }

// A ridge `height` metres high and 1 km wide at `atMeters`, on 100 m ground.
std::function<double(double)> ridgeAt(double atMeters, double height) {
    return [=](double x) { return 100.0 + std::max(0.0, height * (1.0 - std::abs(x - atMeters) / 500.0)); };
}

ItmParameters cbStation() { return ItmParameters{}; }  // 27.185 MHz, 10 m and 2 m, vertical, median

struct FreeSpaceRow {
    const char* name;
    double kilometres;
    std::function<double(double)> height;
    double frequencyMHz, transmitterMeters, receiverMeters;
    Polarization polarization;
};

// Over a reflecting ground the direct and reflected rays add at most to twice
// the field: 6 dB over free space, never more.
TEST(ItmPointToPoint, NeverBeatsFreeSpaceByMoreThanTheTwoRayGain) {
    const std::vector<FreeSpaceRow> rows{
        {"CB, 2 km over flat ground", 2.0, flat, 27.185, 10.0, 2.0, Polarization::vertical},
        {"CB, 10 km, high antennas", 10.0, flat, 27.185, 30.0, 10.0, Polarization::horizontal},
        {"VHF, 5 km, both antennas 30 m", 5.0, flat, 150.0, 30.0, 30.0, Polarization::horizontal},
        {"UHF on a two-ray peak, 100 m and 50 m", 3.0, flat, 1000.0, 100.0, 50.0, Polarization::horizontal},
        {"CB across a valley", 20.0, [](double x) { return 400.0 * std::abs(x / 10e3 - 1.0); }, 27.185, 10.0, 2.0,
         Polarization::vertical},
        {"UHF over a ridge", 15.0, ridgeAt(7.5e3, 150.0), 450.0, 10.0, 10.0, Polarization::vertical},
    };
    for (const auto& row : rows) {
        const auto heights = terrain(row.kilometres, row.height);
        ItmParameters parameters = cbStation();
        parameters.frequencyMHz = row.frequencyMHz;
        parameters.transmitterHeightMeters = row.transmitterMeters;
        parameters.receiverHeightMeters = row.receiverMeters;
        parameters.polarization = row.polarization;
        const auto result = predictPointToPoint({heights, interval}, parameters);
        ASSERT_TRUE(result.ok()) << row.name << ": " << result;
        EXPECT_GE(result.basicTransmissionLossDb, freeSpaceLossDb(row.kilometres * 1000.0, row.frequencyMHz) - 6.0)
            << row.name << ": " << result;
    }
}

TEST(ItmPointToPoint, AFlatPathLosesMoreTheLongerItIs) {
    // One 100 km ray; each distance is a prefix of it, as the coverage engine asks.
    const auto ray = terrain(100.0, flat);
    const ItmProfile profile{ray, interval};
    double previous = 0.0;
    for (double kilometres : {1.5, 3.0, 6.0, 12.0, 25.0, 50.0, 100.0}) {
        const auto intervals = static_cast<std::size_t>(kilometres * 1000.0 / interval);
        const auto result = predictPointToPoint(profile.prefix(intervals), cbStation());
        ASSERT_TRUE(result.ok()) << kilometres << " km: " << result;
        EXPECT_GT(result.basicTransmissionLossDb, previous) << kilometres << " km: " << result;
        previous = result.basicTransmissionLossDb;
    }
}

TEST(ItmPointToPoint, ARidgeInTheMiddleRaisesTheLoss) {
    const auto open = terrain(30.0, flat);
    const auto blocked = terrain(30.0, ridgeAt(15e3, 200.0));
    const auto openResult = predictPointToPoint({open, interval}, cbStation());
    const auto blockedResult = predictPointToPoint({blocked, interval}, cbStation());
    ASSERT_TRUE(openResult.ok() && blockedResult.ok()) << openResult << "\n" << blockedResult;
    EXPECT_GT(blockedResult.basicTransmissionLossDb, openResult.basicTransmissionLossDb + 3.0)
        << openResult << "\n" << blockedResult;
    EXPECT_EQ(blockedResult.horizonKind, HorizonKind::singleHorizon);
    EXPECT_EQ(blockedResult.mode, PropagationMode::diffraction);
}

TEST(ItmPointToPoint, IsReciprocal) {
    // Irregular ground, unequal antennas: swapping the ends changes nothing.
    auto forward = terrain(40.0, [](double x) { return 150.0 + 80.0 * std::sin(x / 3100.0) + 30.0 * std::cos(x / 700.0); });
    auto backward = forward;
    std::reverse(backward.begin(), backward.end());
    ItmParameters there = cbStation();
    there.transmitterHeightMeters = 25.0;
    there.receiverHeightMeters = 3.0;
    ItmParameters back = there;
    std::swap(back.transmitterHeightMeters, back.receiverHeightMeters);
    const auto a = predictPointToPoint({forward, interval}, there);
    const auto b = predictPointToPoint({backward, interval}, back);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NEAR(a.basicTransmissionLossDb, b.basicTransmissionLossDb, 1e-6) << a << "\n" << b;
}

// Heights every 100 m along straight lines between (kilometres, metres) vertices.
std::vector<double> throughVertices(const std::vector<std::pair<double, double>>& vertices) {
    std::vector<double> heights;
    const auto intervals = static_cast<int>(std::lround(vertices.back().first * 1000.0 / interval));
    std::size_t next = 1;
    for (int i = 0; i <= intervals; ++i) {
        const double kilometres = i * interval / 1000.0;
        while (next + 1 < vertices.size() && vertices[next].first < kilometres) ++next;
        const auto [x0, y0] = vertices[next - 1];
        const auto [x1, y1] = vertices[next];
        heights.push_back(y0 + (kilometres - x0) / (x1 - x0) * (y1 - y0));
    }
    return heights;
}

ItmParameters overSeaWater(double transmitterMeters, double receiverMeters) {
    ItmParameters parameters = cbStation();
    parameters.transmitterHeightMeters = transmitterMeters;
    parameters.receiverHeightMeters = receiverMeters;
    parameters.groundRelativePermittivity = 80.0;
    parameters.groundConductivitySiemensPerMeter = 5.0;
    parameters.polarization = Polarization::vertical;
    return parameters;
}

struct SeaWaterRow {
    const char* name;
    std::vector<std::pair<double, double>> vertices;
    double transmitterMeters, receiverMeters;
    double expectedLossDb;
};

// Over sea water, vertically polarised, an antenna whose horizon is a steep
// slope close by sees it over so small a radius that smooth-earth
// diffraction's normalised distance turns negative and its logarithm NaN.
// The model's max(A_ref, 0) makes the reference attenuation 0 there, so the
// loss is free space less the climate's median adjustment, compressed as
// the variability compresses gains: with the effective heights equal to the
// antennas', FSPL + g(-V_med(d_e)) for continental temperate. The rows were
// found by a random search with a fixed seed.
TEST(ItmOverSeaWater, ANaNDiffractionLineGivesTheModelsZeroReferenceAttenuation) {
    const std::vector<SeaWaterRow> rows{
        {"a cliff 100 m in front of the transmitter, 39 km", {{0.0, 0.0}, {0.1, 539.0}, {39.0, 0.0}}, 11.0, 14.0,
         92.8676},
        // Far enough for troposcatter, but a NaN line has no distance where it takes over.
        {"a cliff 100 m in front of the transmitter, 120 km", {{0.0, 0.0}, {0.1, 539.0}, {0.2, 0.0}, {120.0, 0.0}},
         11.0, 14.0, 101.7693},
        {"a peak 200 m out, 11 km", {{0.0, 0.0}, {0.2, 539.0}, {11.0, 0.0}}, 40.0, 20.0, 81.9597},
        {"2 km up a hillside", {{0.0, 25.0}, {1.9, 446.0}, {2.0, 305.0}}, 6.0, 14.0, 67.1570},
        {"a mountain 500 m before the receiver, 9 km", {{0.0, 0.0}, {8.5, 559.0}, {9.0, 165.0}}, 28.0, 18.0,
         80.2181},
    };
    for (const auto& row : rows) {
        const auto heights = throughVertices(row.vertices);
        const auto result =
            predictPointToPoint({heights, interval}, overSeaWater(row.transmitterMeters, row.receiverMeters));
        ASSERT_TRUE(result.ok()) << row.name << ": " << result;
        EXPECT_NEAR(result.intermediate.effectiveHeightsMeters[0], row.transmitterMeters, 1e-9) << row.name;
        EXPECT_NEAR(result.intermediate.effectiveHeightsMeters[1], row.receiverMeters, 1e-9) << row.name;
        EXPECT_EQ(result.intermediate.referenceAttenuationDb, 0.0) << row.name << ": " << result;
        EXPECT_NEAR(result.basicTransmissionLossDb, row.expectedLossDb, 0.001) << row.name << ": " << result;
        EXPECT_EQ(result.mode, PropagationMode::diffraction) << row.name;
    }
}

// The grounds the stations choose from, as the model takes them.
struct Ground {
    const char* name;
    double permittivity, conductivitySiemensPerMeter;
};

constexpr Ground grounds[] = {
    {"average", 15.0, 0.005},   {"poor", 4.0, 0.001},    {"good", 25.0, 0.02},
    {"freshWater", 81.0, 0.01}, {"seaWater", 81.0, 5.0},
};

// Hills and cliffs on sea-level or raised ground, antennas low and high, CB
// and higher frequencies: a prediction the model accepts has a finite loss.
TEST(ItmPointToPoint, AnAcceptedPredictionIsFiniteOverEveryGround) {
    // The engine's sequence is fixed by the standard, the distributions' are
    // not: plain modulo keeps the cases the same everywhere.
    std::mt19937 random(20240527);
    const auto below = [&](unsigned n) { return static_cast<double>(random() % n); };
    for (int trial = 0; trial < 400; ++trial) {
        const int intervals = 10 + static_cast<int>(below(390));
        std::vector<double> heights(static_cast<std::size_t>(intervals) + 1, below(2) * below(600));
        for (int hill = static_cast<int>(below(4)); hill > 0; --hill) {
            const double at = below(static_cast<unsigned>(intervals) + 1);
            const double halfWidth = 1.0 + below(static_cast<unsigned>(intervals) / 3 + 1);
            const double height = below(900);
            for (int i = 0; i <= intervals; ++i) {
                heights[static_cast<std::size_t>(i)] += height * std::max(0.0, 1.0 - std::abs(i - at) / halfWidth);
            }
        }
        ItmParameters parameters = cbStation();
        parameters.transmitterHeightMeters = 1.0 + below(60);
        parameters.receiverHeightMeters = 1.0 + below(20);
        parameters.frequencyMHz = below(4) == 0 ? 30.0 + below(2000) : 27.185;
        for (const Ground& ground : grounds) {
            parameters.groundRelativePermittivity = ground.permittivity;
            parameters.groundConductivitySiemensPerMeter = ground.conductivitySiemensPerMeter;
            for (Polarization polarization : {Polarization::horizontal, Polarization::vertical}) {
                parameters.polarization = polarization;
                const auto result = predictPointToPoint({heights, interval}, parameters);
                if (result.ok()) {
                    ASSERT_TRUE(std::isfinite(result.basicTransmissionLossDb))
                        << "trial " << trial << ", " << ground.name << ": " << result;
                }
            }
        }
    }
}

// What one limit case changes from the CB station over 30 km of flat ground.
struct LimitCase {
    const char* name;
    std::function<void(ItmParameters&, std::vector<double>&, double&)> change;
    ItmError expectedError;
    ItmWarning expectedWarning;  // checked only without an error
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

void noChange(ItmParameters&, std::vector<double>&, double&) {}

std::function<void(ItmParameters&, std::vector<double>&, double&)> parameters(
    std::function<void(ItmParameters&)> change) {
    return [change](ItmParameters& p, std::vector<double>&, double&) { change(p); };
}

std::function<void(ItmParameters&, std::vector<double>&, double&)> ground(double kilometres,
                                                                          std::function<double(double)> height) {
    return [=](ItmParameters&, std::vector<double>& heights, double&) { heights = terrain(kilometres, height); };
}

class ItmLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ItmLimits, GiveTheirErrorOrWarning) {
    const LimitCase& c = GetParam();
    ItmParameters p = cbStation();
    auto heights = terrain(30.0, flat);
    double spacing = interval;
    c.change(p, heights, spacing);
    const auto result = predictPointToPoint({heights, spacing}, p);
    EXPECT_EQ(result.error, c.expectedError) << result;
    if (c.expectedError != ItmError::none) {
        EXPECT_TRUE(std::isnan(result.basicTransmissionLossDb));
        EXPECT_FALSE(errorSentence(c.expectedError).empty());
    } else {
        ASSERT_TRUE(std::isfinite(result.basicTransmissionLossDb)) << result;
        EXPECT_TRUE(result.warnings.has(c.expectedWarning)) << result;
        // The sentences are what the contact check and the command show.
        const auto sentences = result.warnings.sentences();
        EXPECT_NE(std::find(sentences.begin(), sentences.end(), warningSentence(c.expectedWarning)), sentences.end())
            << result;
    }
}

constexpr ItmWarning cb = ItmWarning::frequencyBelow40MHz;  // present at CB frequencies anyway
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Errors, ItmLimits,
    ::testing::Values(
        LimitCase{"TransmitterBelowHalfAMetre", parameters([](auto& p) { p.transmitterHeightMeters = 0.4; }),
                  ItmError::transmitterHeightOutOfRange, cb},
        LimitCase{"ReceiverBelowHalfAMetre", parameters([](auto& p) { p.receiverHeightMeters = 0.4; }),
                  ItmError::receiverHeightOutOfRange, cb},
        LimitCase{"TransmitterAbove3000Metres", parameters([](auto& p) { p.transmitterHeightMeters = 3001.0; }),
                  ItmError::transmitterHeightOutOfRange, cb},
        LimitCase{"FrequencyBelow20MHz", parameters([](auto& p) { p.frequencyMHz = 19.9; }),
                  ItmError::frequencyOutOfRange, cb},
        LimitCase{"FrequencyAbove20GHz", parameters([](auto& p) { p.frequencyMHz = 20001.0; }),
                  ItmError::frequencyOutOfRange, cb},
        LimitCase{"FrequencyNotANumber", parameters([](auto& p) { p.frequencyMHz = notANumber; }),
                  ItmError::frequencyOutOfRange, cb},
        LimitCase{"SeaLevelRefractivityBelow250", parameters([](auto& p) { p.seaLevelRefractivityNUnits = 249.0; }),
                  ItmError::seaLevelRefractivityOutOfRange, cb},
        LimitCase{"ClimateZero", parameters([](auto& p) { p.climate = static_cast<RadioClimate>(0); }),
                  ItmError::unknownClimate, cb},
        LimitCase{"ClimateEight", parameters([](auto& p) { p.climate = static_cast<RadioClimate>(8); }),
                  ItmError::unknownClimate, cb},
        LimitCase{"UnknownPolarization", parameters([](auto& p) { p.polarization = static_cast<Polarization>(2); }),
                  ItmError::unknownPolarization, cb},
        LimitCase{"PermittivityBelowOne", parameters([](auto& p) { p.groundRelativePermittivity = 0.9; }),
                  ItmError::permittivityOutOfRange, cb},
        LimitCase{"ConductivityZero", parameters([](auto& p) { p.groundConductivitySiemensPerMeter = 0.0; }),
                  ItmError::conductivityOutOfRange, cb},
        LimitCase{"VariabilityModeFour", parameters([](auto& p) { p.variabilityMode = 4; }),
                  ItmError::unknownVariabilityMode, cb},
        LimitCase{"VariabilityModeFourteen", parameters([](auto& p) { p.variabilityMode = 14; }),
                  ItmError::unknownVariabilityMode, cb},
        LimitCase{"VariabilityModeNegative", parameters([](auto& p) { p.variabilityMode = -1; }),
                  ItmError::unknownVariabilityMode, cb},
        LimitCase{"TimeFractionZero", parameters([](auto& p) { p.timeFraction = 0.0; }),
                  ItmError::timeFractionOutOfRange, cb},
        LimitCase{"LocationFractionOne", parameters([](auto& p) { p.locationFraction = 1.0; }),
                  ItmError::locationFractionOutOfRange, cb},
        LimitCase{"SituationFractionAboveOne", parameters([](auto& p) { p.situationFraction = 50.0; }),
                  ItmError::situationFractionOutOfRange, cb},
        LimitCase{"OneElevation", [](auto&, auto& heights, auto&) { heights.resize(1); }, ItmError::profileTooShort,
                  cb},
        LimitCase{"ZeroInterval", [](auto&, auto&, double& spacing) { spacing = 0.0; },
                  ItmError::profileIntervalInvalid, cb},
        LimitCase{"ElevationNotANumber", [](auto&, auto& heights, auto&) { heights[7] = notANumber; },
                  ItmError::profileElevationInvalid, cb},
        LimitCase{"PathUnderOneKilometre", ground(0.9, flat), ItmError::pathDistanceOutOfRange, cb},
        LimitCase{"PathOver2000Kilometres",
                  [](auto&, auto& heights, double& spacing) {
                      heights.assign(211, 100.0);
                      spacing = 10e3;
                  },
                  ItmError::pathDistanceOutOfRange, cb},
        // 250 N-units at sea level are 147 at 5000 m.
        LimitCase{"RefractivityBelow150AtThePathsHeight",
                  [](auto& p, auto& heights, auto&) {
                      p.seaLevelRefractivityNUnits = 250.0;
                      heights.assign(heights.size(), 5000.0);
                  },
                  ItmError::surfaceRefractivityOutOfRange, cb}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Warnings, ItmLimits,
    ::testing::Values(
        LimitCase{"CitizensBand", noChange, ItmError::none, ItmWarning::frequencyBelow40MHz},
        LimitCase{"Above10GHz", parameters([](auto& p) { p.frequencyMHz = 12000.0; }), ItmError::none,
                  ItmWarning::frequencyAbove10GHz},
        LimitCase{"TransmitterUnderOneMetre", parameters([](auto& p) { p.transmitterHeightMeters = 0.7; }),
                  ItmError::none, ItmWarning::transmitterHeightNearLimit},
        LimitCase{"TransmitterOver1000Metres", parameters([](auto& p) { p.transmitterHeightMeters = 1200.0; }),
                  ItmError::none, ItmWarning::transmitterHeightNearLimit},
        LimitCase{"ReceiverOver1000Metres", parameters([](auto& p) { p.receiverHeightMeters = 1200.0; }),
                  ItmError::none, ItmWarning::receiverHeightNearLimit},
        LimitCase{"FarTailOfTime", parameters([](auto& p) { p.timeFraction = 0.0005; }), ItmError::none,
                  ItmWarning::extremeQuantile},
        LimitCase{"FarTailOfSituations", parameters([](auto& p) { p.situationFraction = 0.9995; }), ItmError::none,
                  ItmWarning::extremeQuantile},
        LimitCase{"PathOver1000Kilometres",
                  [](auto&, auto& heights, double& spacing) {
                      heights.assign(111, 100.0);
                      spacing = 10e3;
                  },
                  ItmError::none, ItmWarning::pathLongerThan1000Km},
        // 301 N-units at sea level are 244 at 2000 m.
        LimitCase{"HighGround", ground(30.0, [](double) { return 2000.0; }), ItmError::none,
                  ItmWarning::lowSurfaceRefractivity},
        LimitCase{"SteepPath",
                  [](auto& p, auto& heights, auto&) {
                      p.transmitterHeightMeters = 900.0;
                      heights = terrain(1.5, flat);
                  },
                  ItmError::none, ItmWarning::pathSteeperThanSmallAngles},
        // A 150 m hill 400 m before the receiver: 0.37 rad up, well inside its smooth-earth horizon.
        LimitCase{"WallBeforeTheReceiverSteep", ground(20.0, ridgeAt(19.6e3, 150.0)), ItmError::none,
                  ItmWarning::receiverHorizonAngleLarge},
        LimitCase{"WallBeforeTheReceiverNear", ground(20.0, ridgeAt(19.6e3, 150.0)), ItmError::none,
                  ItmWarning::receiverHorizonVeryNear},
        // A ridge 10 km out: the 2 m receiver 40 km beyond sees it far past its own horizon.
        LimitCase{"RidgeFarFromTheReceiver", ground(50.0, ridgeAt(10e3, 300.0)), ItmError::none,
                  ItmWarning::receiverHorizonVeryFar}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(ItmWarnings, CitizensBandCarriesTheBelow40MHzSentence) {
    const auto heights = terrain(30.0, flat);
    const auto result = predictPointToPoint({heights, interval}, cbStation());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.warnings.sentences(),
              std::vector<std::string_view>{"Frequency below 40 MHz: outside the model's validated range."});
    ItmParameters vhf = cbStation();
    vhf.frequencyMHz = 100.0;
    EXPECT_TRUE(predictPointToPoint({heights, interval}, vhf).warnings.empty());
}

TEST(ItmWarnings, EachWarningHeldGivesItsOwnSentence) {
    constexpr auto last = static_cast<std::uint32_t>(ItmWarning::lowSurfaceRefractivity);
    for (std::uint32_t bit = 1; bit <= last; bit <<= 1) {
        const auto warning = static_cast<ItmWarning>(bit);
        ItmWarnings held;
        held.add(warning);
        EXPECT_NE(warningSentence(warning), "Unknown warning.") << "bit " << bit;
        EXPECT_EQ(held.sentences(), std::vector<std::string_view>{warningSentence(warning)}) << "bit " << bit;
    }
}

TEST(ItmErrors, SayWhatIsWrongInOneSentence) {
    const auto heights = terrain(30.0, flat);
    ItmParameters low = cbStation();
    low.transmitterHeightMeters = 0.3;
    EXPECT_EQ(errorSentence(predictPointToPoint({heights, interval}, low).error),
              "Transmitter antenna height must be between 0.5 and 3000 m.");
    ItmParameters hf = cbStation();
    hf.frequencyMHz = 14.0;
    EXPECT_EQ(errorSentence(predictPointToPoint({heights, interval}, hf).error),
              "Frequency must be between 20 MHz and 20 GHz.");
    EXPECT_EQ(errorSentence(ItmError::none), "");
}

}  // namespace
}  // namespace kestrova::itm
