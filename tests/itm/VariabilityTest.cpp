// From the reference attenuation to the asked quantiles: the variability
// modes and how each climate spreads the loss.
#include "itm/Variability.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace kestrova::itm::Variability {

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << "Mode{kind " << static_cast<int>(mode.kind) << (mode.withoutLocationVariability ? ", no location" : "")
         << (mode.withoutSituationVariability ? ", no situation" : "") << "}";
}

}  // namespace kestrova::itm::Variability

namespace kestrova::itm {
namespace {

using Variability::Kind;
using Variability::Mode;

struct ModeRow {
    int code;
    std::optional<Mode> expected;
};

TEST(ItmVariabilityMode, DecodesTheModelsCodes) {
    const ModeRow rows[] = {
        {0, Mode{Kind::singleMessage, false, false}}, {1, Mode{Kind::accidental, false, false}},
        {2, Mode{Kind::mobile, false, false}},        {3, Mode{Kind::broadcast, false, false}},
        {11, Mode{Kind::accidental, true, false}},    {12, Mode{Kind::mobile, true, false}},
        {23, Mode{Kind::broadcast, false, true}},     {32, Mode{Kind::mobile, true, true}},
        {-1, std::nullopt}, {4, std::nullopt},        {9, std::nullopt},
        {14, std::nullopt}, {24, std::nullopt},       {34, std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(Variability::decodeMode(row.code), row.expected) << "code " << row.code;
}

Variability::PathStatistics pathIn(RadioClimate climate) {
    // 60 km at 27 MHz, antennas 10 m and 2 m, moderately hilly.
    return {climate, 60e3, {10.0, 2.0}, 27.185 / 47.7, 90.0};
}

double attenuationAt(RadioClimate climate, Mode mode, Variability::Deviates deviates) {
    ItmWarnings warnings;
    return Variability::quantileAttenuationDb(40.0, pathIn(climate), mode, deviates, warnings);
}

class ItmVariabilityByClimate : public ::testing::TestWithParam<RadioClimate> {};

TEST_P(ItmVariabilityByClimate, ALossKeptForMoreOfTheTimeIsHigher) {
    // Deviates for 10 %, 50 % and 90 % of the time (z falls as the fraction grows).
    double previous = -1e9;
    for (double z : {1.2816, 0.0, -1.2816}) {
        const double attenuation = attenuationAt(GetParam(), Mode{Kind::mobile, true, false}, {z, 0.0, 0.0});
        EXPECT_GT(attenuation, previous) << "z = " << z;
        previous = attenuation;
    }
}

TEST_P(ItmVariabilityByClimate, WithoutSituationVariabilityTheConfidenceNarrows) {
    const Variability::Deviates confident{0.0, 0.0, -1.2816};  // 90 % of situations
    const double with = attenuationAt(GetParam(), Mode{Kind::mobile, true, false}, confident);
    const double without = attenuationAt(GetParam(), Mode{Kind::mobile, true, true}, confident);
    EXPECT_LT(without, with);
}

TEST_P(ItmVariabilityByClimate, LocationVariabilityWidensTheSpread) {
    const Variability::Deviates reliable{-1.2816, -1.2816, 0.0};  // 90 % of the time and of locations
    const double fixedReceiver = attenuationAt(GetParam(), Mode{Kind::broadcast, true, false}, reliable);
    const double anyLocation = attenuationAt(GetParam(), Mode{Kind::broadcast, false, false}, reliable);
    EXPECT_GT(anyLocation, fixedReceiver);
    // A mobile's locations go with its time: at the median of time they add
    // nothing, even at 90 % of situations, and at 90 % of time they add.
    const Mode mobile{Kind::mobile, false, false};
    const Mode mobileFixedReceiver{Kind::mobile, true, false};
    EXPECT_DOUBLE_EQ(attenuationAt(GetParam(), mobile, {0.0, 0.0, -1.2816}),
                     attenuationAt(GetParam(), mobileFixedReceiver, {0.0, 0.0, -1.2816}));
    EXPECT_GT(attenuationAt(GetParam(), mobile, reliable), attenuationAt(GetParam(), mobileFixedReceiver, reliable));
}

INSTANTIATE_TEST_SUITE_P(
    AllClimates, ItmVariabilityByClimate,
    ::testing::Values(RadioClimate::equatorial, RadioClimate::continentalSubtropical,
                      RadioClimate::maritimeSubtropical, RadioClimate::desert, RadioClimate::continentalTemperate,
                      RadioClimate::maritimeTemperateOverLand, RadioClimate::maritimeTemperateOverSea));

TEST(ItmVariability, FlagsQuantilesFarInTheTail) {
    ItmWarnings warnings;
    Variability::quantileAttenuationDb(40.0, pathIn(RadioClimate::continentalTemperate), Mode{Kind::broadcast},
                                       {0.0, 3.2, 0.0}, warnings);
    EXPECT_TRUE(warnings.has(ItmWarning::extremeQuantile));
    ItmWarnings none;
    Variability::quantileAttenuationDb(40.0, pathIn(RadioClimate::continentalTemperate), Mode{Kind::broadcast},
                                       {3.0, -3.0, 3.0}, none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace kestrova::itm
