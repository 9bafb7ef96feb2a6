#include "cb/CBBands.h"
#include "cb/ContactReportText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kestrova {
namespace {

using ::testing::HasSubstr;

TEST(ContactReportTextTest, SMeterReadingFollowsTheHFConvention) {
    struct Case {
        double levelDbm;
        const char* reading;
    };
    for (const Case& c : {Case{-40.0, "S9+33 dB"}, Case{-63.0, "S9+10 dB"}, Case{-72.6, "S9"}, Case{-73.0, "S9"},
                          Case{-73.1, "S8"}, Case{-85.0, "S7"}, Case{-85.1, "S6"}, Case{-91.0, "S6"},
                          Case{-109.0, "S3"}, Case{-121.0, "S1"}, Case{-126.9, "S0"}, Case{-127.0, "S0"},
                          Case{-200.0, "S0"}, Case{-std::numeric_limits<double>::infinity(), "S0"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "S0"}}) {
        EXPECT_EQ(sMeterReading(c.levelDbm), c.reading) << c.levelDbm;
    }
}

ContactReport goodContact() {
    ContactReport report;
    report.station = {45.0, 7.0};
    report.target = {45.1, 7.1};
    report.distanceMeters = 13618.4;
    report.bearingDegrees = 35.26;
    report.scoredBearingDegrees = report.bearingDegrees;
    report.scoredDistanceMeters = report.distanceMeters;
    report.profile.resize(455);
    report.levelDbm = -84.7;
    report.band = CBBands::good();
    report.diffractionLevelDbm = -90.04;
    report.mainObstruction = ContactObstruction{5210.0, 12.34, 8.76};
    report.minimumClearanceRatio = 0.6;
    report.longleyRice.lossDb = 131.26;
    report.longleyRice.levelDbm = -95.24;
    report.longleyRice.receiverDistanceMeters = report.distanceMeters;
    report.longleyRice.modelDistanceMeters = report.distanceMeters;
    report.longleyRice.itm.mode = itm::PropagationMode::diffraction;
    report.longleyRice.itm.warnings.add(itm::ItmWarning::frequencyBelow40MHz);
    report.groundWave.lossDb = 125.66;
    report.groundWave.levelDbm = -89.66;
    report.groundWave.receiverDistanceMeters = report.distanceMeters;
    report.groundWave.path.lossDb = report.groundWave.lossDb;
    report.groundWave.path.error = groundwave::GroundWaveError::none;
    return report;
}

TEST(ContactReportTextTest, ReportGivesTheScriptLineTheReadingAndTheSecondOpinion) {
    const std::string text = contactReportText(goodContact());
    EXPECT_EQ(text,
              "Contact check from 45.000000, 7.000000 to 45.100000, 7.100000\n"
              "Distance: 13.62 km, bearing 35.3\u00B0\n"
              "Sampling: fine profile, 455 samples every 30.0 m\n"
              "Predicted level: -84.7 dBm (S7, Good (S6\u2013S9, -91 to -73 dBm))\n"
              "Reading: S7 (-84.7 dBm): Good \u2014 line of sight clear of 60 % of the first Fresnel zone\n"
              "Terrain diffraction opinion: -90.0 dBm (S6), free space plus knife-edge diffraction\n"
              "Longley-Rice loss: 131.3 dB, level -95.2 dBm (S5), diffraction \u2014 Frequency below 40 MHz: "
              "outside the model's validated range.\n"
              "Ground wave loss: 125.7 dB, level -89.7 dBm (S6), flat earth with curvature correction\n"
              "Main obstruction: 5.21 km from the station, 12.3 m above the line of sight, 8.8 dB diffraction loss\n");
}

TEST(ContactReportTextTest, GroundWaveLineForEachOutcome) {
    struct Case {
        const char* name;
        void (*change)(GroundWavePrediction&);
        const char* line;
    };
    const Case cases[] = {
        {"inside the crossover", [](GroundWavePrediction&) {},
         "Ground wave loss: 125.7 dB, level -89.7 dBm (S6), flat earth with curvature correction"},
        {"beyond it, from a hill",
         [](GroundWavePrediction& p) {
             p.path.method = groundwave::GroundWaveMethod::residueSeries;
             p.path.aboveHeightRange = true;
         },
         "Ground wave loss: 125.7 dB, level -89.7 dBm (S6), residue series \u2014 an effective antenna height above "
         "50 m, carried on by its height gain"},
        {"refused",
         [](GroundWavePrediction& p) { p.path.error = groundwave::GroundWaveError::frequencyOutOfRange; },
         "Ground wave loss: none \u2014 Frequency must be between 0.01 and 30 MHz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactReport report = goodContact();
        c.change(report.groundWave);
        EXPECT_EQ(groundWaveLine(report), c.line);
    }
}

// The three models' bands at the target: one band apart is no news, two are.
TEST(ContactReportTextTest, TheModelsDisagreeingByMoreThanOneBandIsSaid) {
    struct Case {
        const char* name;
        double longleyRiceDbm;
        double groundWaveDbm;
        bool blocked;
        const char* line;
    };
    const Case cases[] = {
        {"all good", -80.0, -80.0, false, ""},
        {"one band apart", -95.0, -80.0, false, ""},
        {"strong against marginal", -95.0, -65.0, false,
         "The models disagree by more than one band: CB line of sight Good, Longley-Rice Marginal, ground wave Strong"},
        {"blocked against strong", -100.0, -60.0, true,
         "The models disagree by more than one band: CB line of sight Below marginal, Longley-Rice Marginal, ground "
         "wave Strong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactReport report = goodContact();
        report.longleyRice.levelDbm = c.longleyRiceDbm;
        report.groundWave.levelDbm = c.groundWaveDbm;
        if (c.blocked) {
            report.lineOfSightBlocked = true;
            report.band.reset();
        }
        EXPECT_EQ(modelsDisagreementLine(report), c.line);
        EXPECT_EQ(contactReportText(report).find("disagree") != std::string::npos, *c.line != '\0');
    }
}

TEST(ContactReportTextTest, LinesForEachOutcome) {
    struct Case {
        const char* name;
        void (*change)(ContactReport&);
        const char* predicted;
        const char* reading;
    };
    const Case cases[] = {
        {"strong, zone clear",
         [](ContactReport& r) {
             r.levelDbm = -62.4;
             r.band = CBBands::strong();
             r.minimumClearanceRatio = 1.7;
             r.mainObstruction.reset();
         },
         "Predicted level: -62.4 dBm (S9+11 dB, Strong (S9 or better, \u2265 -73 dBm))\n",
         "S9+11 dB (-62.4 dBm): Strong \u2014 line of sight clear of the whole first Fresnel zone"},
        {"marginal, just short of good",
         [](ContactReport& r) {
             r.levelDbm = -91.4;
             r.band = CBBands::marginal();
         },
         "Predicted level: -91.4 dBm (S5, Marginal (S3\u2013S6, -109 to -91 dBm))\n",
         "S5 (-91.4 dBm): Marginal \u2014 line of sight clear of 60 % of the first Fresnel zone"},
        {"below marginal",
         [](ContactReport& r) {
             r.levelDbm = -115.0;
             r.band.reset();
             r.minimumClearanceRatio = 0.05;
         },
         "Predicted level: -115.0 dBm (S2, below marginal)\n",
         "S2 (-115.0 dBm): Below marginal \u2014 line of sight clear of 5 % of the first Fresnel zone"},
        {"blocked",
         [](ContactReport& r) {
             r.lineOfSightBlocked = true;
             r.levelDbm = -200.0;
             r.band.reset();
             r.minimumClearanceRatio = -0.8;
         },
         "Predicted level: blocked, terrain cuts the line of sight (below marginal)\n",
         "Blocked: below marginal, terrain cuts the line of sight by 12 m at 5.21 km"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactReport report = goodContact();
        c.change(report);
        EXPECT_THAT(contactReportText(report), HasSubstr(c.predicted));
        EXPECT_EQ(contactReadingLine(report), c.reading);
        EXPECT_THAT(contactReportText(report), ::testing::Not(HasSubstr("-200")));
    }
}

TEST(ContactReportTextTest, LongleyRiceLineForEachOutcome) {
    struct Case {
        const char* name;
        void (*change)(LongleyRicePrediction&);
        const char* line;
    };
    const Case cases[] = {
        {"diffraction, one warning", [](LongleyRicePrediction&) {},
         "Longley-Rice loss: 131.3 dB, level -95.2 dBm (S5), diffraction \u2014 Frequency below 40 MHz: outside "
         "the model's validated range."},
        {"line of sight, two warnings",
         [](LongleyRicePrediction& p) {
             p.lossDb = 88.04;
             p.levelDbm = -52.0;
             p.itm.mode = itm::PropagationMode::lineOfSight;
             p.itm.warnings.add(itm::ItmWarning::receiverHorizonVeryNear);
         },
         "Longley-Rice loss: 88.0 dB, level -52.0 dBm (S9+21 dB), line of sight \u2014 Frequency below 40 MHz: "
         "outside the model's validated range. Receiver horizon nearer than a tenth of the smooth-earth horizon: "
         "results may be invalid."},
        {"troposcatter, no warning",
         [](LongleyRicePrediction& p) {
             p.lossDb = 170.0;
             p.levelDbm = -134.0;
             p.itm.mode = itm::PropagationMode::troposcatter;
             p.itm.warnings = {};
         },
         "Longley-Rice loss: 170.0 dB, level -134.0 dBm (S0), troposcatter"},
        {"nearer than 1 km",
         [](LongleyRicePrediction& p) {
             p.lossDb = 90.95;
             p.levelDbm = -54.93;
             p.receiverDistanceMeters = 620.0;
             p.modelDistanceMeters = 1000.6;
             p.itm.mode = itm::PropagationMode::lineOfSight;
         },
         "Longley-Rice loss: 91.0 dB at 1.00 km (the model's shortest path), level -54.9 dBm (S9+18 dB), line of "
         "sight \u2014 Frequency below 40 MHz: outside the model's validated range."},
        {"refused",
         [](LongleyRicePrediction& p) {
             p.lossDb = std::numeric_limits<double>::quiet_NaN();
             p.levelDbm = -200.0;
             p.itm.error = itm::ItmError::receiverHeightOutOfRange;
         },
         "Longley-Rice loss: none \u2014 Receiver antenna height must be between 0.5 and 3000 m."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactReport report = goodContact();
        c.change(report.longleyRice);
        EXPECT_EQ(longleyRiceLine(report), c.line);
        EXPECT_THAT(contactReportText(report), HasSubstr(std::string(c.line) + "\n"));
        EXPECT_THAT(contactReportText(report), ::testing::Not(HasSubstr("-200")));
    }
}

TEST(ContactReportTextTest, ABlockedReadingTellsWhereInTheStationsUnits) {
    ContactReport report = goodContact();
    report.lineOfSightBlocked = true;
    report.band.reset();
    EXPECT_EQ(contactReadingLine(report, UnitSystem::imperial),
              "Blocked: below marginal, terrain cuts the line of sight by 40 ft at 3.24 mi");
    EXPECT_EQ(contactReadingLine(report, UnitSystem::metric),
              "Blocked: below marginal, terrain cuts the line of sight by 12 m at 5.21 km");
}

TEST(ContactReportTextTest, CoverageSamplingSaysWhichSampleWasScored) {
    ContactReport report = goodContact();
    report.sampling = ContactSampling::coverageSample;
    report.scoredBearingDegrees = 35.0;
    report.scoredDistanceMeters = 13445.4;
    report.profile.resize(54);
    report.mainObstruction.reset();
    const std::string text = contactReportText(report);
    EXPECT_THAT(text, HasSubstr("Sampling: the coverage run's sample nearest to the target, 13.45 km on bearing "
                                "35\u00B0 (54 samples)\n"));
    EXPECT_THAT(text, HasSubstr("Main obstruction: none, no terrain rises above the line of sight\n"));
}

}  // namespace
}  // namespace kestrova
