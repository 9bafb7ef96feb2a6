#include "cb/CBAzimuthPattern.h"
#include "cb/CBGainBasis.h"
#include "cb/CBGround.h"
#include "cb/CBPolarization.h"
#include "cb/CBPowerMode.h"
#include "cb/CBPredictionModel.h"
#include "cb/CBRadioClimate.h"
#include "cb/CBSetupCategory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {
namespace {

// Every case in declared order with its raw value: allCases follows that order,
// each raw value converts back to its case, and near misses convert to nothing.
template <typename E>
void expectRawValues(const std::vector<std::pair<E, std::string>>& expected) {
    const auto& cases = allCases<E>();
    ASSERT_EQ(cases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [value, raw] = expected[i];
        SCOPED_TRACE(raw);
        EXPECT_EQ(cases[i], value);
        EXPECT_EQ(rawValue(value), raw);
        EXPECT_EQ(fromRawValue<E>(raw), value);

        std::string upper = raw;
        upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
        EXPECT_EQ(fromRawValue<E>(upper), std::nullopt);
        EXPECT_EQ(fromRawValue<E>(raw + " "), std::nullopt);
        EXPECT_EQ(fromRawValue<E>(raw.substr(1)), std::nullopt);
    }
    EXPECT_EQ(fromRawValue<E>(""), std::nullopt);
}

TEST(CBRawValuesTest, PowerMode) {
    expectRawValues<CBPowerMode>(
        {{CBPowerMode::amCarrier, "amCarrier"}, {CBPowerMode::ssbPEP, "ssbPEP"}, {CBPowerMode::custom, "custom"}});
    EXPECT_EQ(fromRawValue<CBPowerMode>("AMCARRIER"), std::nullopt);
}

TEST(CBRawValuesTest, SetupCategory) {
    expectRawValues<CBSetupCategory>({{CBSetupCategory::mobile, "mobile"}, {CBSetupCategory::base, "base"}});
    EXPECT_EQ(fromRawValue<CBSetupCategory>("MOBILE"), std::nullopt);
}

TEST(CBRawValuesTest, GainBasis) {
    expectRawValues<CBGainBasis>({{CBGainBasis::realisticEstimate, "realisticEstimate"},
                                  {CBGainBasis::manufacturerClaim, "manufacturerClaim"}});
}

TEST(CBRawValuesTest, Polarization) {
    expectRawValues<CBPolarization>({{CBPolarization::vertical, "vertical"}, {CBPolarization::horizontal, "horizontal"}});
}

TEST(CBRawValuesTest, AzimuthPattern) {
    expectRawValues<CBAzimuthPattern>({{CBAzimuthPattern::omnidirectional, "omnidirectional"},
                                       {CBAzimuthPattern::horizontalDipole, "horizontalDipole"}});
}

TEST(CBRawValuesTest, PredictionModelGroundAndClimate) {
    expectRawValues<CBPredictionModel>(
        {{CBPredictionModel::cbLineOfSight, "cbLineOfSight"},
         {CBPredictionModel::longleyRice, "longleyRice"},
         {CBPredictionModel::groundWave, "groundWave"}});
    expectRawValues<CBGround>({{CBGround::average, "average"},
                               {CBGround::poor, "poor"},
                               {CBGround::good, "good"},
                               {CBGround::freshWater, "freshWater"},
                               {CBGround::seaWater, "seaWater"}});
    expectRawValues<CBRadioClimate>({{CBRadioClimate::equatorial, "equatorial"},
                                     {CBRadioClimate::continentalSubtropical, "continentalSubtropical"},
                                     {CBRadioClimate::maritimeSubtropical, "maritimeSubtropical"},
                                     {CBRadioClimate::desert, "desert"},
                                     {CBRadioClimate::continentalTemperate, "continentalTemperate"},
                                     {CBRadioClimate::maritimeTemperateOverLand, "maritimeTemperateOverLand"},
                                     {CBRadioClimate::maritimeTemperateOverSea, "maritimeTemperateOverSea"}});
}

TEST(CBRawValuesTest, GroundConstants) {
    struct Case {
        CBGround ground;
        double permittivity;
        double conductivity;
    };
    for (const Case& c : {Case{CBGround::average, 15.0, 0.005}, Case{CBGround::poor, 4.0, 0.001},
                          Case{CBGround::good, 25.0, 0.02}, Case{CBGround::freshWater, 81.0, 0.01},
                          Case{CBGround::seaWater, 81.0, 5.0}}) {
        SCOPED_TRACE(rawValue(c.ground));
        EXPECT_EQ(relativePermittivity(c.ground), c.permittivity);
        EXPECT_EQ(conductivitySiemensPerMeter(c.ground), c.conductivity);
    }
}

TEST(CBRawValuesTest, DisplayTextsAndConstants) {
    EXPECT_EQ(displayName(CBSetupCategory::mobile), "Mobile (vehicle)");
    EXPECT_EQ(displayName(CBSetupCategory::base), "Base station");
    EXPECT_EQ(mountHeightLabel(CBSetupCategory::mobile), "Mount height on vehicle");
    EXPECT_EQ(mountHeightLabel(CBSetupCategory::base), "Mount height (base of antenna)");
    EXPECT_EQ(defaultMountHeightMeters(CBSetupCategory::mobile), 1.524);
    EXPECT_EQ(defaultMountHeightMeters(CBSetupCategory::base), 7.62);
    EXPECT_EQ(displayName(CBGainBasis::realisticEstimate), "Realistic estimate");
    EXPECT_EQ(displayName(CBGainBasis::manufacturerClaim), "Manufacturer claim (where published)");
    EXPECT_EQ(displayName(CBPolarization::vertical), "Vertical (typical mobile whip)");
    EXPECT_EQ(displayName(CBPolarization::horizontal), "Horizontal");
    EXPECT_EQ(CBPolarizations::crossPolarizationLossDb, 20.0);
    EXPECT_EQ(CBAzimuthPatterns::nullFloorDb, -25.0);
    EXPECT_EQ(displayName(CBPredictionModel::cbLineOfSight), "CB line of sight (plane earth)");
    EXPECT_EQ(displayName(CBPredictionModel::longleyRice), "Longley\u2013Rice (ITM)");
    EXPECT_EQ(commandName(CBPredictionModel::cbLineOfSight), "cb-los");
    EXPECT_EQ(commandName(CBPredictionModel::longleyRice), "itm");
    EXPECT_EQ(displayName(CBGround::freshWater), "Fresh water (\u03b5 81, \u03c3 0.01 S/m)");
    EXPECT_EQ(displayName(CBRadioClimate::maritimeTemperateOverSea), "Maritime temperate over sea");
}

}  // namespace
}  // namespace kestrova
