#include "reports/ModelScore.h"
#include "reports/ReportPrediction.h"
#include "reports/ReportScoresText.h"

#include "cb/CBLongleyRiceModel.h"
#include "geodesy/GeoMath.h"
#include "session/CBStation.h"
#include "support/FakeElevationSources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace kestrova {
namespace {

using ::testing::HasSubstr;

constexpr auto cb = CBPredictionModel::cbLineOfSight;
constexpr auto itm = CBPredictionModel::longleyRice;

ScoredReport scored(std::optional<double> observed, std::optional<bool> heard, std::optional<double> cbLevel,
                    std::optional<double> itmLevel, std::string whyNotUsed = {}) {
    ScoredReport report;
    report.report.observedDbm = observed;
    report.report.heard = heard;
    report.report.source = "line 1";
    report.distanceMeters = 5000.0;
    report.predictedDbm[modelIndex(cb)] = cbLevel;
    report.predictedDbm[modelIndex(itm)] = itmLevel;
    report.whyNotUsed = std::move(whyNotUsed);
    return report;
}

// Errors worked by hand: the CB model +5, +10, 0 dB; Longley-Rice -2, +5, +10, 0 dB.
const std::vector<ScoredReport> handSet{
    scored(-80.0, std::nullopt, -85.0, -78.0),   // good, good, good
    scored(-90.0, std::nullopt, -100.0, -95.0),  // good, marginal, marginal
    scored(-70.0, std::nullopt, -70.0, -80.0),   // strong, strong, good
    scored(std::nullopt, false, -100.0, std::nullopt),
    scored(std::nullopt, true, std::nullopt, -105.0),
    scored(-50.0, true, -120.0, -120.0, "closer than 1 km"),
    scored(-100.0, std::nullopt, std::nullopt, -100.0),  // marginal, blocked, marginal
};

TEST(ModelScore, FiguresOfASmallSetWorkedByHand) {
    const ModelScore line = scoreModel(handSet, cb);
    EXPECT_EQ(line.levelCount, 3u);
    EXPECT_DOUBLE_EQ(line.biasDb, 5.0);
    EXPECT_NEAR(line.rmsDb, std::sqrt(125.0 / 3.0), 1e-12);
    EXPECT_DOUBLE_EQ(line.medianAbsoluteDb, 5.0);
    EXPECT_EQ(line.bandCount, 4u);
    EXPECT_EQ(line.bandAgreements, 2u);
    EXPECT_EQ(line.hits, 0u);
    EXPECT_EQ(line.misses, 1u);
    EXPECT_EQ(line.falseAlarms, 1u);
    EXPECT_DOUBLE_EQ(line.calibrationDb, 5.0);
    EXPECT_NEAR(line.rmsAfterCalibrationDb, std::sqrt(50.0 / 3.0), 1e-12);

    const ModelScore longleyRice = scoreModel(handSet, itm);
    EXPECT_EQ(longleyRice.levelCount, 4u);
    EXPECT_DOUBLE_EQ(longleyRice.biasDb, 3.25);
    EXPECT_NEAR(longleyRice.rmsDb, std::sqrt(32.25), 1e-12);
    EXPECT_DOUBLE_EQ(longleyRice.medianAbsoluteDb, 3.5);
    EXPECT_EQ(longleyRice.bandAgreements, 2u);
    EXPECT_EQ(longleyRice.hits, 1u);
    EXPECT_EQ(longleyRice.misses, 0u);
    EXPECT_EQ(longleyRice.falseAlarms, 0u);
    EXPECT_DOUBLE_EQ(longleyRice.calibrationDb, 2.5);
    EXPECT_NEAR(longleyRice.rmsAfterCalibrationDb, std::sqrt(22.25), 1e-12);

    EXPECT_EQ(bestFittingModel(scoreModels(handSet)), itm);
}

TEST(ModelScore, NothingToCompareGivesNoFigures) {
    const std::vector<ScoredReport> heardOnly{scored(std::nullopt, true, -80.0, -80.0),
                                              scored(-80.0, std::nullopt, -80.0, -80.0, "closer than 1 km")};
    for (const ModelScore& score : scoreModels(heardOnly)) {
        EXPECT_EQ(score.levelCount, 0u);
        EXPECT_TRUE(std::isnan(score.biasDb));
        EXPECT_TRUE(std::isnan(score.calibrationDb));
        EXPECT_EQ(score.bandCount, 0u);
    }
    EXPECT_EQ(bestFittingModel(scoreModels(heardOnly)), std::nullopt);
    EXPECT_EQ(bestFittingModel(scoreModels({})), std::nullopt);
}

TEST(ReportScoresText, SignedDecibelsAndTheTable) {
    const std::pair<double, const char*> cases[] = {
        {5.0, "+5.0"}, {-3.25, "-3.2"}, {0.0, "+0.0"}, {-0.04, "+0.0"}, {0.04, "+0.0"}, {12.36, "+12.4"},
        {ModelScore::none, "n/a"},
    };
    for (const auto& [db, text] : cases) EXPECT_EQ(ReportScoresText::signedDb(db), text) << db;

    ReportFile file;
    file.reports.resize(7);
    const std::string table = ReportScoresText::table(file, handSet, scoreModels(handSet));
    EXPECT_THAT(table, HasSubstr("Signal reports: 7 reports read\nScored: 6 of 7 reports\n"
                                 "Left out of the figures: 1: line 1 (5.0 km) closer than 1 km\n"));
    EXPECT_THAT(table, HasSubstr("\ncb-los            3   +5.0    6.5             5.0      2/4 (50 %)     0       1"
                                 "             1         +5.0        4.1\n"));
    EXPECT_THAT(table, HasSubstr("\nitm               4   +3.2    5.7             3.5      2/4 (50 %)     1       0"
                                 "             0         +2.5        4.7\n"));
    EXPECT_THAT(table, HasSubstr("Best fitting: Longley\u2013Rice (ITM), bands agree for 2/4 (50 %), RMS error 5.7 dB "
                                 "over 4 reports; its calibration +2.5 dB leaves 4.7 dB\n"));
}

// A hill 8 km north of the station, so that the models' levels differ and the
// CB model's path is blocked beyond it.
double hill(const GeoCoordinate& at) {
    const double north = (at.latitude - 52.0) * 111'000.0;
    return 40.0 + 150.0 * std::exp(-std::pow((north - 8000.0) / 1500.0, 2.0));
}

TEST(ReportPrediction, EachModelsOwnLevelsPlusFiveDecibelsGiveItABiasOfFiveAndNoErrorAfterCalibration) {
    CBStation station;
    station.latitudeText = "52";
    station.longitudeText = "4";
    testing::FunctionElevation terrain(hill);
    const CBSetup setup = station.setup();
    const SiteParameters parameters = *station.siteParameters();
    std::vector<ScoredReport> predicted;
    for (int i = 0; i < 12; ++i) {
        SignalReport report;
        report.position = GeoMath::destination(parameters.location, 30.0 * i, 2000.0 + 1500.0 * i);
        report.source = "line " + std::to_string(i + 2);
        predicted.push_back(predictReport(setup, parameters, report, terrain));
        EXPECT_TRUE(predicted.back().used()) << predicted.back().whyNotUsed;
        EXPECT_NEAR(predicted.back().distanceMeters, 2000.0 + 1500.0 * i, 1.0);
    }
    for (const CBPredictionModel model : allCases<CBPredictionModel>()) {
        std::vector<ScoredReport> observed = predicted;
        std::size_t withLevel = 0;
        for (ScoredReport& report : observed) {
            const auto level = report.predictedDbm[modelIndex(model)];
            if (!level) continue;
            report.report.observedDbm = *level + 5.0;
            ++withLevel;
        }
        const ModelScore score = scoreModel(observed, model);
        ASSERT_GT(withLevel, 6u) << commandName(model);
        EXPECT_EQ(score.levelCount, withLevel);
        EXPECT_NEAR(score.biasDb, 5.0, 1e-9) << commandName(model);
        EXPECT_NEAR(score.calibrationDb, 5.0, 1e-9) << commandName(model);
        EXPECT_NEAR(score.rmsAfterCalibrationDb, 0.0, 1e-9) << commandName(model);
    }
}

TEST(ReportPrediction, NearCoarseAndUncheckableReportsAreListedButLeftOut) {
    CBStation station;
    station.latitudeText = "52";
    station.longitudeText = "4";
    testing::FlatElevation terrain(40.0);
    const SiteParameters parameters = *station.siteParameters();
    const auto at = [&](double distanceMeters, double uncertaintyMeters = 0.0) {
        SignalReport report;
        report.position = GeoMath::destination(parameters.location, 90.0, distanceMeters);
        report.positionUncertaintyMeters = uncertaintyMeters;
        report.observedDbm = -80.0;
        return predictReport(station.setup(), parameters, report, terrain);
    };
    EXPECT_EQ(at(600.0).whyNotUsed, "closer than 1 km");
    EXPECT_TRUE(at(600.0).predictedDbm[modelIndex(cb)].has_value());
    EXPECT_EQ(at(40'000.0, 88'300.0).whyNotUsed, "its locator square (\u00B188.3 km) is too coarse for 40.0 km");
    EXPECT_EQ(at(40'000.0, 3650.0).whyNotUsed, "");
    EXPECT_EQ(at(0.0).whyNotUsed, "The contact is at the station's own location; choose a point elsewhere.");
    const ScoredReport far = at(250'000.0);
    EXPECT_THAT(far.whyNotUsed, HasSubstr("a contact check reaches 200 km at most"));
    for (const auto& level : far.predictedDbm) EXPECT_FALSE(level.has_value());
}

}  // namespace
}  // namespace kestrova
