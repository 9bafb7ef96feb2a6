#include "ui/form/FormText.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

CBSetup setupWith(const CBAntenna& antenna, double watts = 4.0,
                  CBPolarization receiver = CBPolarization::vertical) {
    return CBSetup(antenna.category, antenna, CBGainBasis::realisticEstimate, std::nullopt, watts,
                   CBChannels::defaultChannel, receiver, 90.0);
}

CBAntenna antennaWithGain(double dbi) {
    CBAntenna antenna = *CBAntennaCatalog::antenna("whip107");
    antenna.realisticGainDbi = dbi;
    return antenna;
}

TEST(FormText, NumbersAndDistances) {
    EXPECT_EQ(FormText::number(4.15, 1), "4.2");
    EXPECT_EQ(FormText::number(-0.25, 2), "-0.25");
    EXPECT_EQ(FormText::distanceText(16.09344, UnitSystem::imperial), "10.0 mi");
    EXPECT_EQ(FormText::distanceText(16.09344, UnitSystem::metric), "16.1 km");
}

TEST(FormText, ProgressPercentIsTruncated) {
    EXPECT_EQ(FormText::progressPercent(71.0 / 72.0), "98%");
    EXPECT_EQ(FormText::progressPercent(27.0 / 72.0), "37%");
    EXPECT_EQ(FormText::progressPercent(0.0), "0%");
    EXPECT_EQ(FormText::progressPercent(1.0), "100%");
}

TEST(FormText, GainEirpAndPolarizationLines) {
    EXPECT_EQ(FormText::gainUsedLine(setupWith(antennaWithGain(4.15))), "Gain used: 4.2 dBi (2.0 dBd)");
    EXPECT_EQ(FormText::eirpLine(setupWith(antennaWithGain(0.0))).substr(0, 23), "EIRP 36.0 dBm (4.0 W). ");
    EXPECT_EQ(FormText::polarizationLine(setupWith(antennaWithGain(0.0))), std::nullopt);
    EXPECT_EQ(FormText::polarizationLine(setupWith(antennaWithGain(0.0), 4.0, CBPolarization::horizontal)),
              "20 dB polarization loss assumed: this antenna is vertical and the receiver is horizontal.");
}

TEST(FormText, LabelsFollowPolarizationCategoryAndUnits) {
    const CBAntenna horizontal = *CBAntennaCatalog::antenna("horizontalDipole");
    EXPECT_EQ(FormText::mountHeightLabel(setupWith(horizontal), UnitSystem::metric), "Wire height (m)");
    EXPECT_EQ(FormText::mountHeightLabel(setupWith(antennaWithGain(0.0)), UnitSystem::imperial),
              "Mount height on vehicle (ft)");
    EXPECT_NE(FormText::comparisonIntro(CBSetupCategory::base).find("for each base station antenna, at"),
              std::string::npos);
    EXPECT_NE(FormText::comparisonIntro(CBSetupCategory::mobile).find("for each mobile (vehicle) antenna"),
              std::string::npos);
}

TEST(FormText, AntennaFiguresNameTheClaimOrItsAbsence) {
    CBAntenna antenna = antennaWithGain(3.0);
    antenna.lengthMeters = 1.524;
    EXPECT_EQ(FormText::antennaFiguresLine(antenna, UnitSystem::imperial),
              "Length 5.0 ft \u00b7 Realistic estimate 3.0 dBi \u00b7 No manufacturer gain published");
    antenna.claimedGainDbi = 5.0;
    EXPECT_EQ(FormText::antennaFiguresLine(antenna, UnitSystem::metric),
              "Length 1.5 m \u00b7 Realistic estimate 3.0 dBi \u00b7 Manufacturer claim 5.0 dBi");
}

TEST(FormText, ComparisonFigures) {
    ComparisonRow row;
    row.gainDbi = 3.0;
    row.goodKm = 4.2 * 1.609344;
    row.marginalKm = 9.7 * 1.609344;
    EXPECT_EQ(FormText::comparisonFigures(row, UnitSystem::imperial),
              "3.0 dBi \u00b7 Good (S6+): 4.2 mi \u00b7 Marginal (S3+): 9.7 mi");
}

}  // namespace
}  // namespace kestrova
