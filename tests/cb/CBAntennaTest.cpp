/*
 * Checks the arithmetic of a single antenna and the direction-dependent gain offset, using made-up
 * antennas so that catalogue changes cannot affect the results. One helper builds the antennas,
 * and the equality test changes one field at a time from a common base. The pattern tests call
 * gainOffsetDb directly, with no antenna involved.
 */
#include "cb/CBAntenna.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrova {
namespace {

// Varies just the numbers that the height and gain results depend on; the remaining fields are
// constant, so two calls with equal arguments give equal antennas.
CBAntenna antennaWith(double lengthMeters, double fraction, double realistic, std::optional<double> claimed) {
    return {"test", "Test antenna", CBSetupCategory::base, lengthMeters, fraction, realistic, claimed, "note",
            CBPolarization::vertical, CBAzimuthPattern::omnidirectional};
}

TEST(CBAntennaTest, RadiationCentreAboveMount) {
    EXPECT_DOUBLE_EQ(antennaWith(5.24256, 0.5, 2.15, std::nullopt).radiationCenterAboveMountMeters(), 2.62128);
    EXPECT_EQ(antennaWith(5.24256, 0.0, 2.15, std::nullopt).radiationCenterAboveMountMeters(), 0.0);
}

TEST(CBAntennaTest, GainFollowsBasisAndFallsBackToRealisticWithoutClaim) {
    const CBAntenna claimed = antennaWith(5.334, 0.5, 3.0, 9.9);
    const CBAntenna unclaimed = antennaWith(2.7178, 0.64, 0.0, std::nullopt);
    EXPECT_EQ(claimed.gainDbi(CBGainBasis::manufacturerClaim), 9.9);
    EXPECT_EQ(claimed.gainDbi(CBGainBasis::realisticEstimate), 3.0);
    EXPECT_EQ(unclaimed.gainDbi(CBGainBasis::manufacturerClaim), 0.0);
    EXPECT_EQ(unclaimed.gainDbi(CBGainBasis::realisticEstimate), 0.0);
}

TEST(CBAntennaTest, EqualityComparesEveryFieldIncludingAbsentClaim) {
    const CBAntenna base = antennaWith(5.334, 0.5, 3.0, 9.9);
    EXPECT_EQ(base, antennaWith(5.334, 0.5, 3.0, 9.9));
    EXPECT_NE(base, antennaWith(5.334, 0.5, 3.0, std::nullopt));
    EXPECT_NE(base, antennaWith(5.334, 0.5, 3.0, 9.8));
    EXPECT_EQ(antennaWith(1, 0, 0, std::nullopt), antennaWith(1, 0, 0, std::nullopt));
    CBAntenna renamed = base;
    renamed.gainBasisNote = "other";
    EXPECT_NE(base, renamed);
    CBAntenna turned = base;
    turned.azimuthPattern = CBAzimuthPattern::horizontalDipole;
    EXPECT_NE(base, turned);
}

// The offsets fit the half-wave dipole pattern, 20 log10 of |cos(90° cos t) / sin t|, with t the
// angle between bearing and wire axis. At 45 degrees the ratio is 0.628, or -4.04 dB. Near the
// wire the offset stops at -25: 4.2 degrees still gives -24.79, but 4 degrees would give about
// -25.2.
TEST(CBAzimuthPatternTest, HorizontalDipoleOffsets) {
    struct Row {
        double bearing;
        double axis;
        double offsetDb;
        // Zero for the rows at the -25 dB limit, which must be hit exactly; the others allow for
        // rounding in the table or in the trigonometry.
        double tolerance;
    };
    const Row rows[] = {
        {90, 0, 0.0, 1e-12},    {270, 0, 0.0, 1e-12},   {45, 0, -4.04, 0.005},  {135, 0, -4.04, 0.005},
        {30, 0, -7.58, 0.005},  {10, 0, -17.2, 0.05},   {5, 0, -23.3, 0.05},    {4, 0, -25.0, 0.0},
        {0, 0, -25.0, 0.0},     {180, 0, -25.0, 0.0},   {360, 0, -25.0, 0.0},   {100, 10, 0.0, 1e-12},
        {-45, 0, -4.04, 0.005}, {225, 0, -4.04, 0.005}, {4.2, 0, -24.79, 0.005}, {176, 0, -25.0, 0.0},
        {0, 90, 0.0, 1e-12},    {450, 0, 0.0, 1e-12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "(" << row.bearing << ", " << row.axis << ")");
        const double offset = gainOffsetDb(CBAzimuthPattern::horizontalDipole, row.bearing, row.axis);
        EXPECT_NEAR(offset, row.offsetDb, row.tolerance);
        // The offset is a loss relative to broadside, so even rounding must not lift it above
        // zero.
        EXPECT_LE(offset, 0.0);
    }
}

TEST(CBAzimuthPatternTest, OmnidirectionalIsZeroEverywhere) {
    for (double bearing : {0.0, 4.0, 45.0, 90.0, 180.0, 359.9, -30.0}) {
        for (double axis : {0.0, 33.0, 90.0}) {
            // No tolerance: the axis and the bearing, negative ones included, must have no effect
            // at all.
            EXPECT_EQ(gainOffsetDb(CBAzimuthPattern::omnidirectional, bearing, axis), 0.0);
        }
    }
}

}  // namespace
}  // namespace kestrova
