#include "session/CBProfile.h"

#include "ProfileFixtures.h"
#include "session/CBStation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrova {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char* const defaultSummary =
    "Station location: 36.578581, -118.291995\n"
    "Setup: Mobile (vehicle)\n"
    "Antenna: 107\" stainless whip (1/4 wave)\n"
    "Gain used: 0.0 dBi (Realistic estimate)\n"
    "Mount height: 5.0 ft\n"
    "Antenna center of radiation: 10.7 ft above ground\n"
    "Power: 4.0 W carrier (AM / FM carrier power)\n"
    "Antenna polarization: vertical; receiver polarization: vertical\n"
    "Channel: Channel 19 \xE2\x80\x94 27.185 MHz\n"
    "Analysis radius: 10.0 mi\n"
    "Receiver assumption: 6.6 ft up, 0.0 dBi\n"
    "\n"
    "(No coverage calculation run yet)";

std::string summaryOf(const CBStation& station, const std::optional<CoverageResult>& result = std::nullopt) {
    return station.summaryText(result).value();
}

TEST(CBProfileSummary, DefaultStationGivesTheThirteenLineSummary) {
    EXPECT_EQ(summaryOf(CBStation{}), defaultSummary);
    const GeoCoordinate location{36.578581, -118.291995};
    EXPECT_EQ(CBProfile::summaryText(CBStation{}.setup(), location, UnitSystem::imperial, 16.09344, 2.0, 0.0,
                                     CBPowerMode::amCarrier, std::nullopt, "", ""),
              defaultSummary);
}

TEST(CBProfileSummary, MetricUnitsShowStoredValuesUnconverted) {
    CBStation station;
    station.unitSystem = UnitSystem::metric;
    const std::string text = summaryOf(station, testing::fourBearingCBResult());
    for (const char* line : {"\nMount height: 1.5 m\n", "\nAntenna center of radiation: 3.3 m above ground\n",
                             "\nAnalysis radius: 16.1 km\n", "\nReceiver assumption: 2.0 m up, 0.0 dBi\n",
                             "\n  Marginal (S3\xE2\x80\x93S6, -109 to -91 dBm): max 9.0 km, avg 6.0 km"}) {
        EXPECT_THAT(text, HasSubstr(line));
    }
    EXPECT_THAT(text, Not(HasSubstr(" ft")));
    EXPECT_THAT(text, Not(HasSubstr(" mi")));
}

TEST(CBProfileSummary, ResultsBlockListsBandsStrongestFirst) {
    const std::string expectedTail =
        "Receiver assumption: 6.6 ft up, 0.0 dBi\n"
        "\n"
        "Line-of-sight coverage results:\n"
        "  Strong (S9 or better, \xE2\x89\xA5 -73 dBm): max 0.0 mi, avg 0.0 mi\n"
        "  Good (S6\xE2\x80\x93S9, -91 to -73 dBm): max 1.9 mi, avg 0.9 mi\n"
        "  Marginal (S3\xE2\x80\x93S6, -109 to -91 dBm): max 5.6 mi, avg 3.7 mi";
    const std::string text = summaryOf(CBStation{}, testing::fourBearingCBResult());
    EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);

    CoverageResult noBands = testing::fourBearingCBResult();
    noBands.bands.clear();
    EXPECT_THAT(summaryOf(CBStation{}, noBands), ::testing::EndsWith("\n\nLine-of-sight coverage results:"));
}

TEST(CBProfileSummary, TheRunInAllDirectionsAddsTheTalkBackAndTwoWayReach) {
    CBStation station;
    station.selectReceiverPowerMode(CBPowerMode::ssbPEP);
    station.contactNotes = "Club net";
    DirectedCoverage coverage{testing::fourBearingCBResult(), testing::fourBearingCBResult(),
                              testing::fourBearingCBResult()};
    for (BearingSample& sample : coverage.hears.bearingSamples) sample.bandBoundaries["cb.strong"] = 1609.344;
    for (BearingSample& sample : coverage.twoWay.bearingSamples) sample.bandBoundaries["cb.marginal"] = 0.0;
    const std::string expectedTail =
        "Line-of-sight coverage results:\n"
        "  Strong (S9 or better, \xE2\x89\xA5 -73 dBm): max 0.0 mi, avg 0.0 mi\n"
        "  Good (S6\xE2\x80\x93S9, -91 to -73 dBm): max 1.9 mi, avg 0.9 mi\n"
        "  Marginal (S3\xE2\x80\x93S6, -109 to -91 dBm): max 5.6 mi, avg 3.7 mi\n"
        "Talk-back (the other station, 12.0 W PEP, heard at this station):\n"
        "  Strong (S9 or better, \xE2\x89\xA5 -73 dBm): max 1.0 mi, avg 1.0 mi\n"
        "  Good (S6\xE2\x80\x93S9, -91 to -73 dBm): max 1.9 mi, avg 0.9 mi\n"
        "  Marginal (S3\xE2\x80\x93S6, -109 to -91 dBm): max 5.6 mi, avg 3.7 mi\n"
        "Two-way (both stations heard):\n"
        "  Strong (S9 or better, \xE2\x89\xA5 -73 dBm): max 0.0 mi, avg 0.0 mi\n"
        "  Good (S6\xE2\x80\x93S9, -91 to -73 dBm): max 1.9 mi, avg 0.9 mi\n"
        "  Marginal (S3\xE2\x80\x93S6, -109 to -91 dBm): max 0.0 mi, avg 0.0 mi\n"
        "\n"
        "Notes: Club net";
    const std::string text = station.summaryText(coverage).value();
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), expectedTail.size())), expectedTail);
    // Everything above the results is the plain summary's.
    const std::string plain = summaryOf(station, coverage.heard);
    EXPECT_EQ(text.substr(0, text.find("Talk-back")), plain.substr(0, plain.find("\nNotes")));
}

TEST(CBProfileSummary, LongleyRiceIsNamedWithItsGroundAndClimate) {
    CBStation station;
    station.predictionModel = CBPredictionModel::longleyRice;
    station.ground = CBGround::seaWater;
    station.climate = CBRadioClimate::maritimeTemperateOverSea;
    const std::string text = summaryOf(station, testing::fourBearingCBResult());
    EXPECT_THAT(text, HasSubstr("Receiver assumption: 6.6 ft up, 0.0 dBi\n"
                                "Prediction model: Longley\u2013Rice (ITM); ground: Sea water (\u03b5 81, \u03c3 5 S/m); "
                                "climate: Maritime temperate over sea\n"
                                "\n"
                                "Longley\u2013Rice coverage results:\n"
                                "  Strong (S9 or better, \u2265 -73 dBm): max 0.0 mi"));
    EXPECT_THAT(summaryOf(station), ::testing::EndsWith("Maritime temperate over sea\n\n(No coverage calculation run yet)"));

    // Ground and climate alone change nothing for the CB model, which does not use them.
    station.predictionModel = CBPredictionModel::cbLineOfSight;
    EXPECT_EQ(summaryOf(station), defaultSummary);
}

TEST(CBProfileSummary, OptionalLinesAppearOnlyWhenTheyApply) {
    struct Case {
        const char* name;
        void (*change)(CBStation&);
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"callsign of one blank",
         [](CBStation& s) { s.callsign = " "; },
         {"Callsign / handle:  \nStation location: "},
         {}},
        {"notes of one blank", [](CBStation& s) { s.contactNotes = " "; }, {"run yet)\n\nNotes:  "}, {}},
        {"notes with line breaks copied",
         [](CBStation& s) { s.contactNotes = "Roof mount.\nTesting Sunday"; },
         {"\n\nNotes: Roof mount.\nTesting Sunday"},
         {}},
        {"Antron 99 with the claimed gain",
         [](CBStation& s) {
             s.selectCategory(CBSetupCategory::base);
             s.gainBasis = CBGainBasis::manufacturerClaim;
         },
         {"\nAntenna: Antron 99 (A-99, ~17.5 ft)\n",
          "\nGain used: 9.9 dBi (Manufacturer claim (where published))\nManufacturer-claimed gain: 9.9 dBi\n"
          "Mount height: 25.0 ft\n"},
         {"Dipole axis bearing"}},
        {"Antron 99 with the realistic gain",
         [](CBStation& s) { s.selectCategory(CBSetupCategory::base); },
         {"\nGain used: 3.0 dBi (Realistic estimate)\nManufacturer-claimed gain: 9.9 dBi\n"},
         {}},
        {"horizontal dipole",
         [](CBStation& s) {
             s.selectCategory(CBSetupCategory::base);
             s.selectedAntennaID = "horizontalDipole";
         },
         {"\nAntenna polarization: horizontal; receiver polarization: vertical\nDipole axis bearing: 90.0 degrees\n"
          "Channel: "},
         {"Manufacturer-claimed"}},
        {"custom power type",
         [](CBStation& s) {
             s.selectPowerMode(CBPowerMode::custom);
             s.powerWatts = 100.0;
         },
         {"\nPower: 100.0 W (Custom)\n"},
         {}},
        {"typed power above the limit",
         [](CBStation& s) {
             s.selectPowerMode(CBPowerMode::ssbPEP);
             s.powerWatts = 1500.0;
         },
         {"\nPower: 1000.0 W PEP (SSB peak envelope power (PEP))\n"},
         {}},
        {"unknown channel", [](CBStation& s) { s.channelNumber = 77; }, {"\nChannel: Channel 19 \xE2\x80\x94 27.185 MHz\n"}, {}},
        {"calibration from signal reports",
         [](CBStation& s) {
             s.calibrationDb = 4.96;
             s.calibrationReportCount = 12;
         },
         {" dBi\nCalibration: +5.0 dB added to every predicted level (from 12 signal reports)\n"},
         {}},
        {"calibration typed",
         [](CBStation& s) { s.calibrationDb = -3.0; },
         {"\nCalibration: -3.0 dB added to every predicted level (typed)\n"},
         {}},
        {"calibration from one report",
         [](CBStation& s) {
             s.calibrationDb = 1.0;
             s.calibrationReportCount = 1;
         },
         {"(from 1 signal report)\n"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBStation station;
        c.change(station);
        const std::string text = summaryOf(station);
        for (const auto& part : c.present) EXPECT_THAT(text, HasSubstr(part));
        for (const auto& part : c.absent) EXPECT_THAT(text, Not(HasSubstr(part)));
    }
    EXPECT_THAT(summaryOf(CBStation{}), Not(HasSubstr("Callsign")));
    EXPECT_THAT(summaryOf(CBStation{}), Not(HasSubstr("Notes")));
    EXPECT_THAT(summaryOf(CBStation{}), Not(HasSubstr("Calibration")));
}

TEST(CBProfileMetrics, MaximumAndMeanPerBandStrongestFirst) {
    const auto metrics = CBProfile::metrics(testing::fourBearingCBResult());
    const std::vector<CBProfile::BandMetric> expected{
        {CBBands::strong().label, 0.0, 0.0},
        {CBBands::good().label, 3.0, 1.5},
        {CBBands::marginal().label, 9.0, 6.0},
    };
    EXPECT_EQ(metrics, expected);

    CoverageResult empty = testing::fourBearingCBResult();
    empty.bearingSamples.clear();
    const std::vector<CBProfile::BandMetric> zeros{
        {CBBands::strong().label, 0.0, 0.0}, {CBBands::good().label, 0.0, 0.0}, {CBBands::marginal().label, 0.0, 0.0}};
    EXPECT_EQ(CBProfile::metrics(empty), zeros);
}

TEST(CBProfileMetrics, BearingsWithoutTheBandDoNotCountAndEqualStrengthsKeepTheirOrder) {
    CoverageResult result;
    result.bands = {CoverageBand{"a", "A", 1, 0.0, {}}, CoverageBand{"b", "B", 1, 0.0, {}},
                    CoverageBand{"c", "C", 2, 0.0, {}}};
    result.bearingSamples = {BearingSample{0.0, {{"a", 4000.0}}}, BearingSample{120.0, {{"a", 2000.0}, {"b", 500.0}}},
                             BearingSample{240.0, {}}};
    const std::vector<CBProfile::BandMetric> expected{{"C", 0.0, 0.0}, {"A", 4.0, 3.0}, {"B", 0.5, 0.5}};
    EXPECT_EQ(CBProfile::metrics(result), expected);
}

}  // namespace
}  // namespace kestrova
