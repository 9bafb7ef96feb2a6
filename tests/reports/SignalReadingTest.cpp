#include "reports/AdifAngle.h"
#include "reports/Maidenhead.h"
#include "reports/SignalReading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

using SignalReading::Observation;

struct LevelCase {
    const char* text;
    std::optional<double> dbm;
};

TEST(SignalReading, SMeterTexts) {
    const LevelCase cases[] = {
        {"S9", -73.0},     {"s7", -85.0},         {"S0", -127.0},      {"S1", -121.0},  {"7", -85.0},
        {"S9+10", -63.0},  {"S9+20 dB", -53.0},   {"s9+40dB", -33.0},  {" S5 ", -97.0}, {"S10", std::nullopt},
        {"S7+10", std::nullopt}, {"S9+", std::nullopt}, {"S", std::nullopt}, {"", std::nullopt},
        {"S9+-5", std::nullopt}, {"S9+200", std::nullopt}, {"strong", std::nullopt},
    };
    for (const LevelCase& c : cases) EXPECT_EQ(SignalReading::sMeterDbm(c.text), c.dbm) << c.text;
}

TEST(SignalReading, RstTakesTheSecondDigitAsTheSUnit) {
    const LevelCase cases[] = {
        {"57", -85.0},          {"599", -73.0},          {"31", -121.0},          {" 44 ", -103.0},
        {"50", std::nullopt},   {"5", std::nullopt},     {"5999", std::nullopt}, {"5a", std::nullopt},
        {"", std::nullopt},     {"-57", std::nullopt},
    };
    for (const LevelCase& c : cases) EXPECT_EQ(SignalReading::rstDbm(c.text), c.dbm) << c.text;
}

TEST(SignalReading, DbmLevels) {
    const LevelCase cases[] = {
        {"-84", -84.0},          {"-84.5 dBm", -84.5},    {"-100DBM", -100.0},     {"+3", 3.0},
        {"-84,5", std::nullopt}, {"nan", std::nullopt},   {"-1e9", std::nullopt}, {"dBm", std::nullopt},
        {"-201", std::nullopt},  {"inf", std::nullopt},
    };
    for (const LevelCase& c : cases) EXPECT_EQ(SignalReading::dbmLevel(c.text), c.dbm) << c.text;
}

TEST(SignalReading, HeardAnswers) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"yes", true}, {"YES", true}, {"1", true}, {"true", true}, {"no", false}, {"0", false},
        {"No", false}, {"not heard", false}, {"maybe", std::nullopt}, {"", std::nullopt}, {"2", std::nullopt},
    };
    for (const auto& [text, heard] : cases) EXPECT_EQ(SignalReading::heardAnswer(text), heard) << text;
}

TEST(SignalReading, ReadingsInFreeText) {
    const std::pair<const char*, std::optional<Observation>> cases[] = {
        {"Hilltop S7", Observation{-85.0, std::nullopt}},
        {"s9+10 on the bridge", Observation{-63.0, std::nullopt}},
        {"car park -84 dBm", Observation{-84.0, std::nullopt}},
        {"-84.5dBm", Observation{-84.5, std::nullopt}},
        {"Not heard at the farm", Observation{std::nullopt, false}},
        {"S7 at first, then not heard", Observation{std::nullopt, false}},
        {"no copy", Observation{std::nullopt, false}},
        {"heard weakly", Observation{std::nullopt, true}},
        // Words that only look like readings.
        {"Bus stop", std::nullopt},
        {"Exit S10 roundabout", std::nullopt},
        {"cars7", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, observation] : cases) EXPECT_EQ(SignalReading::readingInText(text), observation) << text;
}

struct SquareCase {
    const char* locator;
    double latitude;
    double longitude;
    double halfHeightDegrees;
};

TEST(Maidenhead, EveryLengthGivesTheCentreAndTheSizeOfItsSquare) {
    const SquareCase cases[] = {
        {"JO62", 52.5, 13.0, 0.5},
        {"jo62qm", 52.5208333333, 13.375, 1.25 / 60.0},
        {"JO62QM58", 52.5354166667, 13.3791666667, 7.5 / 3600.0},
        {"JO62QM58TX", 52.5374131944, 13.3817708333, 0.3125 / 3600.0},
        {"AA00", -89.5, -179.0, 0.5},
        {"RR99xx", 89.9791666667, 179.9583333333, 1.25 / 60.0},
        {"FF44", -35.5, -71.0, 0.5},
    };
    for (const SquareCase& c : cases) {
        const auto square = maidenheadSquare(c.locator);
        ASSERT_TRUE(square) << c.locator;
        EXPECT_NEAR(square->centre.latitude, c.latitude, 1e-9) << c.locator;
        EXPECT_NEAR(square->centre.longitude, c.longitude, 1e-9) << c.locator;
        EXPECT_DOUBLE_EQ(square->halfHeightDegrees, c.halfHeightDegrees) << c.locator;
        EXPECT_DOUBLE_EQ(square->halfWidthDegrees, 2.0 * c.halfHeightDegrees) << c.locator;
    }
    // JO62's half diagonal: about 68 km east-west at 52 N by 55.6 km north-south.
    EXPECT_NEAR(maidenheadSquare("JO62")->halfDiagonalMeters, 88000.0, 2000.0);
    EXPECT_NEAR(maidenheadSquare("JO62QM")->halfDiagonalMeters, 3650.0, 150.0);
    for (const char* bad : {"", "J", "JO", "JO6", "JO62Q", "SO62", "JO6A", "JO62YM", "JO62QM5", "JO62QM58TXAA",
                            "JO62QM5A", "JO62QM58YX", "12AB"}) {
        EXPECT_FALSE(maidenheadSquare(bad)) << bad;
    }
}

TEST(AdifAngle, LocationForm) {
    const std::pair<const char*, std::optional<double>> latitudes[] = {
        {"N052 31.200", 52.52},      {"S033 52.000", -(33.0 + 52.0 / 60.0)}, {"n000 00.000", 0.0},
        {"N090 00.000", 90.0},       {"N090 00.001", std::nullopt},          {"E052 31.200", std::nullopt},
        {"N52 31.200", std::nullopt}, {"N052 60.000", std::nullopt},         {"N052 31.2", std::nullopt},
        {"N052-31.200", std::nullopt}, {"", std::nullopt},                   {"52.52", std::nullopt},
    };
    for (const auto& [text, degrees] : latitudes) {
        const auto read = AdifAngle::latitude(text);
        ASSERT_EQ(read.has_value(), degrees.has_value()) << text;
        if (read) {
            EXPECT_NEAR(*read, *degrees, 1e-12) << text;
        }
    }
    const std::pair<const char*, std::optional<double>> longitudes[] = {
        {"W000 07.500", -0.125}, {"E151 12.600", 151.21}, {"E180 00.000", 180.0},
        {"W180 00.060", std::nullopt}, {"N013 00.000", std::nullopt},
    };
    for (const auto& [text, degrees] : longitudes) {
        const auto read = AdifAngle::longitude(text);
        ASSERT_EQ(read.has_value(), degrees.has_value()) << text;
        if (read) {
            EXPECT_NEAR(*read, *degrees, 1e-12) << text;
        }
    }
}

}  // namespace
}  // namespace kestrova
