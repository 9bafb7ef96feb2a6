#include "cb/CBPower.h"
#include "cb/CBPowerMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace kestrova {
namespace {

TEST(CBPowerModeTest, ConstantsPerMode) {
    struct Row {
        CBPowerMode mode;
        const char* displayName;
        const char* unitLabel;
        std::optional<double> fccLimitWatts;
        double defaultWatts;
    };
    const Row rows[] = {
        {CBPowerMode::amCarrier, "AM / FM carrier power", "W carrier", 4.0, 4.0},
        {CBPowerMode::ssbPEP, "SSB peak envelope power (PEP)", "W PEP", 12.0, 12.0},
        {CBPowerMode::custom, "Custom", "W", std::nullopt, 4.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.mode));
        EXPECT_EQ(displayName(row.mode), row.displayName);
        EXPECT_EQ(unitLabel(row.mode), row.unitLabel);
        EXPECT_EQ(fccLimitWatts(row.mode), row.fccLimitWatts);
        EXPECT_EQ(defaultWatts(row.mode), row.defaultWatts);
    }
}

TEST(CBPowerModeTest, LimitWarningOnlyAboveTheLimitWithPercentGNumbers) {
    struct Row {
        CBPowerMode mode;
        double watts;
        std::optional<std::string> warning;
    };
    const Row rows[] = {
        {CBPowerMode::amCarrier, 5.0, "5 W is above the FCC Part 95 CB limit of 4 W carrier."},
        {CBPowerMode::amCarrier, 12.0, "12 W is above the FCC Part 95 CB limit of 4 W carrier."},
        {CBPowerMode::amCarrier, 4.0000001, "4 W is above the FCC Part 95 CB limit of 4 W carrier."},
        {CBPowerMode::amCarrier, 4.0, std::nullopt},
        {CBPowerMode::amCarrier, 0.5, std::nullopt},
        {CBPowerMode::ssbPEP, 12.5, "12.5 W is above the FCC Part 95 CB limit of 12 W PEP."},
        {CBPowerMode::ssbPEP, 1000.0, "1000 W is above the FCC Part 95 CB limit of 12 W PEP."},
        {CBPowerMode::ssbPEP, 1234567.0, "1.23457e+06 W is above the FCC Part 95 CB limit of 12 W PEP."},
        {CBPowerMode::ssbPEP, 12.0, std::nullopt},
        {CBPowerMode::custom, 1000.0, std::nullopt},
        {CBPowerMode::custom, 5.0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.mode)) + " " + std::to_string(row.watts));
        EXPECT_EQ(limitWarning(row.mode, row.watts), row.warning);
    }
}

TEST(CBPowerTest, WattDbmConversions) {
    struct Row {
        double watts;
        double dbm;
        double tolerance;
    };
    const Row rows[] = {
        {4.0, 36.0206, 1e-4}, {12.0, 40.7918, 1e-4}, {1000.0, 60.0, 0.0}, {1.0, 30.0, 0.0},
        {0.0, -60.0, 1e-12},  {-5.0, -60.0, 1e-12},  {1e-12, -60.0, 1e-12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.watts);
        EXPECT_NEAR(CBPower::dbmFromWatts(row.watts), row.dbm, row.tolerance);
    }
    EXPECT_EQ(CBPower::wattsFromDbm(30.0), 1.0);
    EXPECT_NEAR(CBPower::wattsFromDbm(CBPower::dbmFromWatts(4.0)), 4.0, 1e-12);
}

TEST(CBPowerTest, ClampOnlyFromAbove) {
    EXPECT_EQ(CBPower::clampedToAppLimit(1500.0), 1000.0);
    EXPECT_EQ(CBPower::clampedToAppLimit(1000.0), 1000.0);
    EXPECT_EQ(CBPower::clampedToAppLimit(999.5), 999.5);
    EXPECT_EQ(CBPower::clampedToAppLimit(0.0), 0.0);
    EXPECT_EQ(CBPower::clampedToAppLimit(-5.0), -5.0);
    EXPECT_EQ(CBPower::clampedToAppLimit(std::numeric_limits<double>::infinity()), 1000.0);
    EXPECT_EQ(CBPower::maxAppWatts, 1000.0);
    EXPECT_EQ(CBPower::appLimitMessage, "1,000 W is the app's power limit.");
}

}  // namespace
}  // namespace kestrova
