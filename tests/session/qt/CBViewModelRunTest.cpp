#include "SessionFixture.h"

#include "cb/CBBands.h"
#include "cb/CBCoverageRun.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/CoverageCalculator.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/SyntheticTerrain.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <cmath>
#include <thread>

namespace kestrova::testing {
namespace {

using Runs = SessionFixture;

TEST_F(Runs, RunReachesTheResultWithProgressOnTheInterfaceThread) {
    std::vector<double> reports;
    bool offThread = false;
    QObject::connect(session.get(), &CBViewModel::progressChanged, [&] {
        reports.push_back(session->progress());
        offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    session->runCoverageCalculation();
    EXPECT_TRUE(session->isCalculating());
    EXPECT_FALSE(session->coverageResult().has_value());
    waitForRun();

    ASSERT_TRUE(session->coverageResult().has_value());
    EXPECT_TRUE(session->errorMessage().isEmpty());
    EXPECT_EQ(session->coverageResult()->bearingSamples.size(), 72u);
    EXPECT_EQ(session->coverageResult()->siteParameters, *session->station().siteParameters());
    EXPECT_EQ(session->coverageResult()->bands.size(), CBBands::all().size());
    ASSERT_EQ(reports.size(), 72u);
    for (std::size_t k = 0; k < reports.size(); ++k) EXPECT_DOUBLE_EQ(reports[k], (k + 1) / 72.0) << k;
    EXPECT_FALSE(offThread);
    EXPECT_EQ(session->progress(), 1.0) << "progress stays at its last value after the run";
}

TEST_F(Runs, TheChosenModelScoresTheRunAndARefusalOfItsOwnStopsItFirst) {
    session->setPredictionModel(CBPredictionModel::longleyRice);
    session->setGround(CBGround::good);
    session->runCoverageCalculation();
    waitForRun();
    ASSERT_TRUE(session->coverageResult().has_value());
    const CBStation& station = session->station();
    EXPECT_EQ(*session->coverageResult(), runCBCoverage(CoverageCalculator(provider, testing::workerCount()),
                                                        station.setup(), *station.siteParameters()));
    CBStation onTheCBModel = station;
    onTheCBModel.predictionModel = CBPredictionModel::cbLineOfSight;
    EXPECT_NE(*session->coverageResult(), runCBCoverage(CoverageCalculator(provider, testing::workerCount()),
                                                        onTheCBModel.setup(), *onTheCBModel.siteParameters()));

    session->setReceiverHeightMeters(0.2);
    session->runCoverageCalculation();
    EXPECT_FALSE(session->isCalculating());
    EXPECT_EQ(session->errorMessage(), "Longley\u2013Rice (ITM) can't predict for this station: Receiver antenna "
                                       "height must be between 0.5 and 3000 m.");
    EXPECT_TRUE(session->coverageResult().has_value()) << "a refused run keeps the earlier result";
}

TEST_F(Runs, OrderOfEffectsAtTheStartOfARun) {
    session->setLatitudeText("north");
    session->runCoverageCalculation();
    session->setLatitudeText("36.5");
    std::vector<std::string> order;
    for (auto [signal, name] : {std::pair{&CBViewModel::errorMessageChanged, "errorMessage"},
                                std::pair{&CBViewModel::isCalculatingChanged, "isCalculating"}}) {
        QObject::connect(session.get(), signal, [&order, name = std::string(name)] { order.push_back(name); });
    }
    session->runCoverageCalculation();
    EXPECT_EQ(order, (std::vector<std::string>{"errorMessage", "isCalculating"}));
    waitForRun();
}

TEST_F(Runs, TypedPowerAboveTheLimitRunsWithTheLimit) {
    session->setPowerWatts(1500.0);
    session->runCoverageCalculation();
    waitForRun();
    ASSERT_TRUE(session->coverageResult().has_value());
    EXPECT_EQ(session->coverageResult()->siteParameters.transmitPowerWatts, 1000.0);
    EXPECT_EQ(session->powerWatts(), 1500.0) << "the typed power is left as typed";
}

TEST_F(Runs, RefusedRunsChangeOnlyTheErrorAndKeepTheEarlierResult) {
    session->runCoverageCalculation();
    waitForRun();
    ASSERT_TRUE(session->coverageResult().has_value());
    const CoverageResult earlier = *session->coverageResult();

    struct Case {
        const char* what;
        std::function<void(CBViewModel&)> spoil;
        QString message;
    };
    const QString location = "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.";
    const QString numbers = "Power and range must be positive, and mount height can't be negative.";
    const Case cases[] = {
        {"latitude 91", [](CBViewModel& s) { s.setLatitudeText("91"); }, location},
        {"range 0", [](CBViewModel& s) { s.setMaxRangeKm(0.0); }, numbers},
        {"power 0", [](CBViewModel& s) { s.setPowerWatts(0.0); }, numbers},
        {"mount below ground", [](CBViewModel& s) { s.setMountHeightMeters(-0.5); }, numbers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBViewModel refused(provider, runs, std::make_unique<FakeLocationSource>());
        c.spoil(refused);
        QSignalSpy calculating(&refused, &CBViewModel::isCalculatingChanged);
        refused.runCoverageCalculation();
        EXPECT_EQ(refused.errorMessage(), c.message);
        EXPECT_EQ(calculating.count(), 0);
    }
    session->setMaxRangeKm(0.0);
    session->runCoverageCalculation();
    EXPECT_EQ(session->errorMessage(), numbers);
    EXPECT_FALSE(session->isCalculating());
    EXPECT_EQ(session->coverageResult(), earlier);
}

TEST_F(Runs, MountHeightZeroIsAllowed) {
    session->setMountHeightMeters(0.0);
    session->runCoverageCalculation();
    EXPECT_TRUE(session->isCalculating());
    waitForRun();
    EXPECT_TRUE(session->coverageResult().has_value());
}

// Terrain made up everywhere: in stripes 0.005° wide, alternately from cells the
// server had no data for and from voids.
class MadeUpTerrainRuns : public SessionFixture {
protected:
    MadeUpTerrainRuns()
        : SessionFixture(std::make_shared<ReadingElevation>([](const GeoCoordinate& at) {
              const double stripes = at.longitude * 100.0;
              const bool missing = stripes - std::floor(stripes) < 0.5;
              return ElevationReading{0.0, missing, !missing};
          })) {}
};

TEST_F(MadeUpTerrainRuns, TheNoticeTellsOfMadeUpTerrainAfterARunAndClearsWhenTheNextStarts) {
    QSignalSpy notices(session.get(), &CBViewModel::terrainNoticeChanged);
    session->runCoverageCalculation();
    waitForRun();
    ASSERT_EQ(notices.count(), 1);
    const QString notice = session->terrainNotice();
    // The default station's run stays within one cell.
    EXPECT_TRUE(notice.startsWith("Terrain: 1 of 1 cell had no elevation data and was treated as sea level (N36W119); "))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(" samples fell on voids in the elevation data and were read as 0 m"))
        << notice.toStdString();

    session->runCoverageCalculation();
    EXPECT_TRUE(session->terrainNotice().isEmpty());
    waitForRun();
    EXPECT_EQ(session->terrainNotice(), notice);
    EXPECT_EQ(notices.count(), 3);
}

TEST_F(Runs, CompleteTerrainLeavesTheNoticeEmpty) {
    QSignalSpy notices(session.get(), &CBViewModel::terrainNoticeChanged);
    session->runCoverageCalculation();
    waitForRun();
    EXPECT_TRUE(session->terrainNotice().isEmpty());
    EXPECT_EQ(notices.count(), 0);
}

class FailingRuns : public SessionFixture {
protected:
    FailingRuns()
        : SessionFixture(std::make_shared<FailingElevation>(
              std::make_shared<FlatElevation>(0.0), [](const GeoCoordinate&) { return true; }, "tile N36W119 failed")) {}
};

TEST_F(FailingRuns, FailureEndsTheRunWithItsDescription) {
    session->runCoverageCalculation();
    waitForRun();
    EXPECT_EQ(session->errorMessage(), "Coverage calculation failed: tile N36W119 failed");
    EXPECT_FALSE(session->coverageResult().has_value());
}

// Terrain that takes its time, so that a run is still going when the test acts.
std::shared_ptr<CountingElevation> slowRunTerrain() {
    return std::make_shared<CountingElevation>(std::make_shared<FunctionElevation>([](const GeoCoordinate&) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return 0.0;
    }));
}

TEST(RunLifetime, DestroyingTheSessionMidRunStopsTheRunAndDropsItsReports) {
    BackgroundJobs runs{testing::workerCount()};
    auto terrain = slowRunTerrain();
    const std::weak_ptr<ElevationProviding> provider = terrain;
    auto session = std::make_unique<CBViewModel>(terrain, runs, std::make_unique<FakeLocationSource>());
    session->runCoverageCalculation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->progress() > 0.0; }, 30000));
    std::shared_ptr<CountingElevation> counter = std::move(terrain);  // the test's own share, for counting only

    session.reset();
    ASSERT_TRUE(runs.waitUntilIdle(std::chrono::seconds(30)));
    EXPECT_LT(counter->calls(), 72 * 120 / 2) << "the run went on after its session was gone";
    QCoreApplication::processEvents();  // the reports of the gone session land nowhere
    counter.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return provider.expired(); }, 5000)) << "the run kept the provider";
}

TEST(RunLifetime, StoppingAllRunsEndsThemWithoutAnErrorText) {
    BackgroundJobs runs{testing::workerCount()};
    CBViewModel session(slowRunTerrain(), runs, std::make_unique<FakeLocationSource>());
    session.runCoverageCalculation();
    EXPECT_TRUE(runs.stopAll(std::chrono::seconds(30)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isCalculating(); }, 5000));
    EXPECT_TRUE(session.errorMessage().isEmpty());
    EXPECT_FALSE(session.coverageResult().has_value());
}

class SlowRuns : public SessionFixture {
protected:
    SlowRuns() : SessionFixture(slowRunTerrain()) {}
};

TEST_F(Runs, ASecondRunStartsFromNothing) {
    session->runCoverageCalculation();
    waitForRun();
    ASSERT_TRUE(session->coverageResult().has_value());
    ASSERT_EQ(session->progress(), 1.0);

    session->setMountHeightMeters(3.0);
    session->runCoverageCalculation();
    EXPECT_TRUE(session->isCalculating());
    EXPECT_EQ(session->progress(), 0.0) << "progress starts again at 0";
    EXPECT_FALSE(session->coverageResult().has_value()) << "the first run's result is gone while the second runs";
    waitForRun();
    ASSERT_TRUE(session->coverageResult().has_value());
    EXPECT_EQ(session->coverageResult()->siteParameters, *session->station().siteParameters());
}

TEST_F(SlowRuns, ChangingTheStationMidRunStopsTheRunAndShowsNothingOfIt) {
    struct Case {
        const char* what;
        std::function<void(CBViewModel&)> edit;
        bool stops;
    };
    const Case cases[] = {
        {"the site moves", [](CBViewModel& s) { s.applyDeviceLocation({36.7, -118.1}); }, true},
        {"another antenna", [](CBViewModel& s) { s.setSelectedAntennaID("firestik4"); }, true},
        {"more power", [](CBViewModel& s) { s.setPowerWatts(12.0); }, true},
        {"a higher mount", [](CBViewModel& s) { s.setMountHeightMeters(3.0); }, true},
        {"another channel", [](CBViewModel& s) { s.setChannelNumber(9); }, true},
        {"a wider radius", [](CBViewModel& s) { s.setMaxRangeKm(20.0); }, true},
        {"a higher receiver", [](CBViewModel& s) { s.setReceiverHeightMeters(5.0); }, true},
        {"more receiver gain", [](CBViewModel& s) { s.setReceiverGainDbi(3.0); }, true},
        {"another prediction model", [](CBViewModel& s) { s.setPredictionModel(CBPredictionModel::longleyRice); },
         true},
        {"another ground", [](CBViewModel& s) { s.setGround(CBGround::seaWater); }, true},
        {"other units", [](CBViewModel& s) { s.setUnitSystem(UnitSystem::metric); }, false},
        {"a callsign", [](CBViewModel& s) { s.setCallsign("K1ABC"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBViewModel station(provider, runs, std::make_unique<FakeLocationSource>());
        station.runCoverageCalculation();
        ASSERT_TRUE(QTest::qWaitFor([&] { return station.progress() > 0.0; }, 30000));
        QSignalSpy results(&station, &CBViewModel::coverageResultChanged);
        c.edit(station);
        EXPECT_EQ(station.isCalculating(), !c.stops);
        if (c.stops) {
            EXPECT_TRUE(runs.waitUntilIdle(std::chrono::seconds(30)));
            QTest::qWait(20);  // whatever the stopped run still posted lands now
            EXPECT_FALSE(station.isCalculating());
            EXPECT_EQ(station.progress(), 0.0);
            EXPECT_EQ(results.count(), 0);
            EXPECT_TRUE(station.errorMessage().isEmpty());
        }
        runs.stopAll(std::chrono::seconds(30));
    }
}

TEST_F(SlowRuns, LoadingAProfileMidRunStopsTheRunAndSavesTheLoadedStationWithoutItsFigures) {
    ScratchFolder folder;
    CBStation other;
    other.latitudeText = "40.500000";
    other.longitudeText = "-105.250000";
    CBProfileDocument{*other.profile("Ridge base", std::chrono::sys_seconds{}, std::nullopt)}.write(folder.path() / "ridge.json");

    session->runCoverageCalculation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->progress() > 0.0; }, 30000));
    QSignalSpy results(session.get(), &CBViewModel::coverageResultChanged);
    session->handleImportResult(ProfileFileOutcome::chosen(QString::fromStdString((folder.path() / "ridge.json").string())));
    EXPECT_FALSE(session->isCalculating());
    ASSERT_TRUE(runs.waitUntilIdle(std::chrono::seconds(30)));
    QTest::qWait(20);
    EXPECT_FALSE(session->coverageResult().has_value()) << "the old station's result never lands";
    EXPECT_EQ(results.count(), 0);

    session->beginSaveProfile();
    ASSERT_TRUE(session->profileDocumentToExport().has_value());
    EXPECT_EQ(session->profileDocumentToExport()->profile.latitude, 40.5);
    EXPECT_FALSE(session->profileDocumentToExport()->profile.bandMetrics.has_value());
}

TEST(RunLifetime, ClosedWindowsRunsNeverHoldBackAnotherWindowsRun) {
    // As many windows as there are job threads wait on a download that drips in
    // (it would take minutes); then they close, and a last window runs.
    const std::string tilePath = "N36/N36W119.hgt.gz";
    ScriptedResponse dripping =
        ScriptedResponse::body200(GzipWriting::gzip(SyntheticTerrain::tileBytes(36, -119, 121)),
                                  ScriptedResponse::BodyFault::drip);
    dripping.dripInterval = std::chrono::milliseconds(100);
    const int closing = BackgroundJobs::defaultThreadCount;
    std::vector<ScriptedResponse> replies(static_cast<std::size_t>(closing), dripping);
    replies.push_back(ScriptedResponse::body200(GzipWriting::gzip(SyntheticTerrain::tileBytes(36, -119, 121))));
    LoopbackTileServer server;
    server.script(tilePath, replies);
    ScratchFolder caches;
    const auto window = [&](int n, BackgroundJobs& jobs) {
        auto provider = std::make_shared<SRTMElevationProvider>(caches.path() / std::to_string(n),
                                                                std::make_shared<CurlHttpClient>(), server.baseURL());
        return std::make_unique<CBViewModel>(provider, jobs, std::make_unique<FakeLocationSource>());
    };

    BackgroundJobs jobs{testing::workerCount()};
    std::vector<std::unique_ptr<CBViewModel>> windows;
    for (int n = 0; n < closing; ++n) {
        windows.push_back(window(n, jobs));
        windows.back()->runCoverageCalculation();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount(tilePath) == closing; }, 30000));
    windows.clear();

    const auto last = window(closing, jobs);
    last->runCoverageCalculation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !last->isCalculating(); }, 30000)) << "held back by closed windows";
    EXPECT_TRUE(last->coverageResult().has_value()) << last->errorMessage().toStdString();
}

class RowClicks : public SessionFixture {
protected:
    RowClicks() : SessionFixture(slowRunTerrain()) {}
};

TEST_F(RowClicks, RowClickSelectsAndRunsUnlessARunIsGoing) {
    session->selectComparisonRow("firestik4");
    EXPECT_EQ(session->selectedAntennaID(), "firestik4");
    EXPECT_TRUE(session->isCalculating());

    const CBStation during = session->station();
    session->selectComparisonRow("wilson2000");
    EXPECT_EQ(session->station(), during) << "a click during a run does nothing";
    runs.stopAll(std::chrono::seconds(30));
    waitForRun();

    session->setLatitudeText("north");
    session->selectComparisonRow("firestik5");
    EXPECT_EQ(session->selectedAntennaID(), "firestik5");
    EXPECT_FALSE(session->isCalculating());
    EXPECT_EQ(session->errorMessage(), "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.");
    const auto rows = session->antennaComparison();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const ComparisonRow& row) {
        return row.id() == "firestik5" && row.isSelected;
    }));
}

}  // namespace
}  // namespace kestrova::testing
