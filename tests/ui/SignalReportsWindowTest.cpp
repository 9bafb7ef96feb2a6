// Signal reports in the whole window, with no network: a drive log over a
// ridge read from a tile in the disk cache, scored against every model, its
// points on the heat map filled with what was observed and ringed with what the
// station's model predicted, the line under the cursor, the form's figures and
// Apply calibration. Writes the pictures of the reports over the heat map.
#include "FakeLocationSource.h"
#include "MapTestSupport.h"
#include "elevation/CachedElevationView.h"
#include "elevation/SRTMElevationProvider.h"
#include "geodesy/CoordinateParsing.h"
#include "geodesy/GeoMath.h"
#include "reports/ReportPrediction.h"
#include "session/CBStation.h"
#include "session/qt/BackgroundJobs.h"
#include "session/qt/CBViewModel.h"
#include "session/qt/SignalReportsViewModel.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"
#include "support/TextFiles.h"
#include "ui/ContentView.h"
#include "ui/MainWindow.h"
#include "ui/map/CoverageMapView.h"
#include "ui/map/HeatMapLayerModel.h"
#include "ui/map/ReliefLayerModel.h"
#include "ui/map/SignalReportsMapModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrova {
namespace {

using testing::pixelOf;
using testing::screenshotPath;
using testing::settle;

// A ridge running north-south 4 km east of the station, 700 m above a 100 m plain.
void writeReportsRidgeTile(const std::filesystem::path& folder, double stationLongitude) {
    testing::writeTileN36W119(folder, [stationLongitude](double latitude, double longitude) {
        const double dx = (longitude - stationLongitude) * testing::metersPerDegreeOfLongitude(latitude) - 4000.0;
        return 100.0 + 700.0 * std::exp(-dx * dx / (2.0 * 800.0 * 800.0));
    });
}

class SignalReportsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        site = *CBStation().siteLocation();
        writeReportsRidgeTile(cache.path(), site.longitude);
        provider = std::make_shared<SRTMElevationProvider>(cache.path(), std::make_shared<testing::NoNetwork>());
        window = std::make_unique<MainWindow>(provider, runs, std::make_unique<testing::FakeLocationSource>(),
                                              MapPluginSettings::offline(), [] {});
        window->showReliefFrom([held = provider]() -> std::shared_ptr<ElevationProviding> {
            return std::make_shared<CachedElevationView>(*held);
        });
        window->resize(1200, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        map = window->content()->map();
    }
    void TearDown() override {
        window.reset();
        runs.stopAll(std::chrono::seconds(30));
    }

    // A drive log: west of the ridge as the CB model predicts it, then behind
    // the ridge heard after all (the CB model has nothing there), and one point
    // observed weaker than predicted.
    std::filesystem::path driveLog() {
        std::string csv = "name,coordinates,dbm,heard\n";
        const CBStation station;
        const auto add = [&](const char* name, double bearing, double meters, std::optional<double> offsetDb,
                             const char* heard) {
            SignalReport report;
            report.position = *CoordinateParsing::parse(
                CoordinateParsing::format(GeoMath::destination(site, bearing, meters)));
            const ScoredReport predicted =
                predictReport(station.setup(), *station.siteParameters(), report, *provider);
            const auto level = predicted.predictedDbm[modelIndex(CBPredictionModel::cbLineOfSight)];
            std::string observed;
            if (offsetDb) observed = std::to_string(level.value_or(-100.0) + *offsetDb);
            csv += std::string(name) + ",\"" + CoordinateParsing::format(report.position) + "\"," + observed + ","
                   + heard + "\n";
        };
        add("West road", 270.0, 3000.0, 1.0, "");
        add("South gate", 200.0, 5000.0, -2.0, "");
        add("North farm", 330.0, 7000.0, 0.5, "");
        add("Far west", 265.0, 11000.0, 25.0, "");
        add("Behind the ridge", 90.0, 7000.0, std::nullopt, "yes");
        add("Ridge road", 95.0, 9000.0, 0.0, "");  // -100 dBm observed where the CB model is blocked
        add("Pass", 70.0, 8000.0, std::nullopt, "no");
        const auto file = folder.path() / "drive.csv";
        testing::writeText(file, csv);
        return file;
    }

    void waitForScores() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->signalReports().isScoring(); }, 60000));
    }
    QImage shot() {
        const auto idle = [&] { return !map->reliefLayer()->isRendering() && !map->heatMapLayer()->isDrawing(); };
        EXPECT_TRUE(QTest::qWaitFor(idle, 30000));
        QTest::qWait(ReliefLayerModel::idleDelayMilliseconds + 100);
        EXPECT_TRUE(QTest::qWaitFor(idle, 30000));
        settle(map->quickWidget());
        return map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void hoverOver(const GeoCoordinate& at) {
        const QPoint point = pixelOf(map->mapItem(), at);
        QMouseEvent move(QEvent::MouseMove, point, map->quickWidget()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(map->quickWidget(), &move);
        QApplication::processEvents();
    }

    GeoCoordinate site;
    testing::ScratchFolder cache;
    testing::ScratchFolder folder;
    std::shared_ptr<SRTMElevationProvider> provider;
    BackgroundJobs runs{testing::workerCount()};
    std::unique_ptr<MainWindow> window;
    CoverageMapView* map = nullptr;
};

TEST_F(SignalReportsWindow, ReportsShowOverTheHeatMapWithTheirMismatchesAndTheFormScoresAndCalibrates) {
    ASSERT_NE(window->findChild<QAction*>(QStringLiteral("importSignalReports")), nullptr);
    QTest::mouseClick(window->findChild<QAbstractButton*>("calculate"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));
    QToolButton* heatMap = map->layerButton(MapLayers::both);
    QTest::mouseClick(heatMap, Qt::LeftButton, {}, QPoint(heatMap->width() / 2, heatMap->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().isCalculating(); }, 60000));

    window->signalReports().load(driveLog());
    waitForScores();
    SignalReportsViewModel& reports = window->signalReports();
    ASSERT_TRUE(reports.hasReports()) << reports.errorMessage().toStdString();
    EXPECT_EQ(reports.fileSummary().toStdString(), "drive.csv: 7 reports read");

    // One point per report, filled with what was observed and ringed with the CB model's prediction.
    const std::vector<SignalReportMark>& marks = map->signalReports()->marks();
    ASSERT_EQ(marks.size(), 7u);
    EXPECT_EQ(marks[0].fill, marks[0].ring) << "observed as predicted";
    EXPECT_NE(marks[3].fill, marks[3].ring) << "observed weaker than predicted";
    EXPECT_EQ(marks[5].ring, SignalReportMarks::belowMarginal) << "the CB model is blocked behind the ridge";
    EXPECT_NE(marks[5].fill, SignalReportMarks::belowMarginal);
    const auto* view = map->mapItem()->findChild<QQuickItem*>(QStringLiteral("signalReportView"));
    ASSERT_NE(view, nullptr);

    // The form: a row per model, the best-fitting model, and the calibration offered.
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("signalReportsTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), static_cast<int>(allCases<CBPredictionModel>().size()));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("CB line of sight"));
    auto* best = window->findChild<QLabel*>(QStringLiteral("bestFittingModel"));
    EXPECT_TRUE(best->text().startsWith("Best fitting: "));
    QApplication::processEvents();
    EXPECT_LT(table->geometry().bottom(), best->geometry().top()) << "every row shows, none covered";
    EXPECT_GE(table->viewport()->height(), table->rowCount() * table->rowHeight(0));
    auto* apply = window->findChild<QAbstractButton*>(QStringLiteral("applyCalibration"));
    ASSERT_TRUE(apply->isEnabled());
    auto* section = window->findChild<QWidget*>(QStringLiteral("signalReports"));
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->grab().save(screenshotPath("signal-reports-form.png")));

    EXPECT_TRUE(shot().save(screenshotPath("signal-reports.png")));
    hoverOver(GeoMath::destination(site, 95.0, 9000.0));
    EXPECT_TRUE(map->signalReports()->hoverVisible()) << "the cursor on a point shows its line";
    EXPECT_EQ(map->signalReports()->hoverLine().toStdString(),
              "S4 observed \u00b7 no level predicted (CB line of sight) \u00b7 5.6 mi");
    const auto* hover = map->mapItem()->findChild<QQuickItem*>(QStringLiteral("signalReportHover"));
    ASSERT_NE(hover, nullptr);
    EXPECT_TRUE(hover->isVisible());
    hoverOver(GeoMath::destination(site, 180.0, 1500.0));
    EXPECT_FALSE(map->signalReports()->hoverVisible()) << "nowhere near a point";
    hoverOver(GeoMath::destination(site, 95.0, 9000.0));
    settle(map->quickWidget());
    EXPECT_TRUE(window->grab().save(screenshotPath("signal-reports-window.png")));

    const double offset = reports.stationModelScore()->calibrationDb;
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window->session().calibrationDb(), offset);
    waitForScores();
    EXPECT_NEAR(reports.stationModelScore()->calibrationDb, 0.0, 1e-9);
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("calibrationSource"))->text().contains("worked out from"));

    QTest::mouseClick(window->findChild<QAbstractButton*>("clearSignalReports"), Qt::LeftButton);
    EXPECT_TRUE(map->signalReports()->marks().empty());
    EXPECT_FALSE(table->isVisible());
}

}  // namespace
}  // namespace kestrova
