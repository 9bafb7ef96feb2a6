#include "SessionFixture.h"

#include "geodesy/CoordinateParsing.h"
#include "geodesy/GeoMath.h"
#include "reports/ReportPrediction.h"
#include "session/qt/SignalReportsViewModel.h"
#include "support/ScratchFolder.h"
#include "support/TextFiles.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gmock/gmock.h>

#include <cmath>

namespace kestrova::testing {
namespace {

// A ridge north of the station: the models' levels differ and the CB path is
// blocked behind it.
double ridge(const GeoCoordinate& at) {
    return 30.0 + 120.0 * std::exp(-std::pow((at.latitude - 36.63) / 0.008, 2.0));
}

class ReportsFixture : public SessionFixture {
protected:
    ReportsFixture()
        : SessionFixture(std::make_shared<FunctionElevation>(ridge)),
          reports(std::make_unique<SignalReportsViewModel>(*session, runs)) {}
    ~ReportsFixture() override {
        reports.reset();
        EXPECT_TRUE(runs.stopAll(std::chrono::seconds(30)));
    }

    void waitForScores() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reports->isScoring(); }, 60000)) << "the scoring never ended";
    }
    // A CSV of reports in every direction, each observed `offsetDb` above what
    // the station's model predicts there now.
    std::filesystem::path reportsFile(double offsetDb) {
        std::string csv = "name,coordinates,dbm\n";
        for (int i = 0; i < 8; ++i) {
            SignalReport report;
            report.position = *CoordinateParsing::parse(CoordinateParsing::format(
                GeoMath::destination(*session->siteLocation(), 45.0 * i, 3000.0 + 1000.0 * i)));
            const ScoredReport predicted =
                predictReport(session->setup(), *session->station().siteParameters(), report, *provider);
            const auto level = predicted.predictedDbm[modelIndex(session->predictionModel())];
            if (!level) continue;
            csv += "P" + std::to_string(i) + ",\"" + CoordinateParsing::format(report.position) + "\","
                   + std::to_string(*level + offsetDb) + "\n";
        }
        const auto file = folder.path() / "drive.csv";
        writeText(file, csv);
        return file;
    }

    ScratchFolder folder;
    std::unique_ptr<SignalReportsViewModel> reports;
};

using SignalReports = ReportsFixture;

TEST_F(SignalReports, AFileIsReadAndScoredOffTheInterfaceThreadAndTheCalibrationAppliedToTheStation) {
    session->setPredictionModel(CBPredictionModel::longleyRice);
    const auto file = reportsFile(5.0);
    bool offThread = false;
    QObject::connect(reports.get(), &SignalReportsViewModel::scoresChanged, [&] {
        offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    reports->load(file);
    EXPECT_TRUE(reports->isScoring());
    waitForScores();
    EXPECT_FALSE(offThread);
    ASSERT_TRUE(reports->hasReports()) << reports->errorMessage().toStdString();
    EXPECT_EQ(reports->fileSummary().toStdString(), "drive.csv: 8 reports read");
    ASSERT_EQ(reports->scores().size(), allCases<CBPredictionModel>().size());
    const auto own = reports->stationModelScore();
    ASSERT_TRUE(own.has_value());
    EXPECT_NEAR(own->biasDb, 5.0, 1e-5);  // the CSV rounds the levels to six decimals
    EXPECT_NEAR(own->calibrationDb, 5.0, 1e-5);
    EXPECT_FALSE(reports->bestModelLine().isEmpty());

    // Applying the calibration moves the station's levels, and the reports are scored again for it.
    reports->applyCalibration();
    EXPECT_NEAR(session->calibrationDb(), 5.0, 1e-5);
    EXPECT_EQ(session->calibrationReportCount(), 8);
    EXPECT_TRUE(reports->isScoring());
    waitForScores();
    EXPECT_NEAR(reports->stationModelScore()->biasDb, 0.0, 1e-5);
    EXPECT_NEAR(reports->stationModelScore()->rmsDb, 0.0, 1e-5);
    EXPECT_THAT(session->station().summaryText(std::nullopt).value_or(""),
                ::testing::HasSubstr("Calibration: +5.0 dB added to every predicted level (from 8 signal reports)"));
}

TEST_F(SignalReports, AStationChangeScoresAgainAndTheReportsStayUntilCleared) {
    reports->load(reportsFile(0.0));
    waitForScores();
    const std::size_t held = reports->scored().size();
    ASSERT_GT(held, 4u);
    const double before = *reports->scored().front().predictedDbm[modelIndex(CBPredictionModel::cbLineOfSight)];
    session->setPowerWatts(16.0);  // four times the power: 6 dB more everywhere
    EXPECT_TRUE(reports->isScoring());
    waitForScores();
    EXPECT_NEAR(*reports->scored().front().predictedDbm[modelIndex(CBPredictionModel::cbLineOfSight)], before + 6.02,
                0.01);

    // A file that can't be read leaves the reports in hand and says why.
    const auto bad = folder.path() / "notes.txt";
    writeText(bad, "S7\n");
    reports->load(bad);
    waitForScores();
    EXPECT_TRUE(reports->hasReports());
    EXPECT_THAT(reports->errorMessage().toStdString(),
                ::testing::StartsWith("Couldn't read the signal reports: Signal reports are read from"));
    EXPECT_EQ(reports->scored().size(), held);

    QSignalSpy cleared(reports.get(), &SignalReportsViewModel::reportsChanged);
    reports->clear();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(reports->hasReports());
    EXPECT_TRUE(reports->scored().empty());
    EXPECT_TRUE(reports->fileSummary().isEmpty());
    session->setPowerWatts(4.0);
    EXPECT_FALSE(reports->isScoring());
}

TEST_F(SignalReports, ATypedCalibrationCountsNoReportsAndIsSavedOnlyWhenNotZero) {
    session->setCalibrationDb(-2.5);
    EXPECT_EQ(session->calibrationDb(), -2.5);
    EXPECT_EQ(session->calibrationReportCount(), 0);
    session->setCalibrationDb(0.0);
    EXPECT_FALSE(session->station().profile("p", std::chrono::sys_seconds{}, std::nullopt)->calibrationDb);
}

}  // namespace
}  // namespace kestrova::testing
