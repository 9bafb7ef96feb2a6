// The session's heat map: made with a run while it is wanted, or for the result
// shown once it becomes wanted; dropped by a change of station, a new run or a
// stop; and exported off the interface thread.
#include "SessionFixture.h"

#include "engine/CoverageCancelled.h"
#include "geodesy/GeoMath.h"
#include "heatmap/HeatMapCalculator.h"
#include "heatmap/HeatMapInputs.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"

#include <QSignalSpy>

#include <chrono>
#include <condition_variable>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

namespace kestrova::testing {
namespace {

// Levels equal, NaN where NaN.
bool sameLevels(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i]) || (!std::isnan(a[i]) && a[i] != b[i])) return false;
    }
    return true;
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A small area, so that a heat map takes moments.
class HeatMaps : public SessionFixture {
protected:
    explicit HeatMaps(std::shared_ptr<ElevationProviding> terrain = std::make_shared<FlatElevation>(100.0))
        : SessionFixture(std::move(terrain)) {
        session->setMaxRangeKm(5.0);
    }

    void runWithHeatMap() {
        session->setHeatMapWanted(true);
        session->runCoverageCalculation();
        waitForRun();
        ASSERT_TRUE(session->heatMap()) << session->errorMessage().toStdString();
    }

    // The heat map the command would make of the station, on posts `spacing` apart.
    HeatMapResult expected(double spacing) const {
        const CBStation& station = session->station();
        const SiteParameters site = *station.siteParameters();
        FlatElevation flat(100.0);
        return HeatMapCalculator(testing::workerCount())
            .compute(station.setup(), site, heatMapInputs(station.setup(), site, spacing), flat);
    }
};

TEST_F(HeatMaps, AWantedHeatMapFollowsTheCoverageInTheSameRunWithOneProgressForBoth) {
    std::vector<double> reports;
    QObject::connect(session.get(), &CBViewModel::progressChanged, [&] { reports.push_back(session->progress()); });
    struct Landing {
        bool calculating;
        double progress;
        bool heatMap;
    };
    std::vector<Landing> landings;
    QObject::connect(session.get(), &CBViewModel::coverageResultChanged, [&] {
        if (session->coverageResult())
            landings.push_back({session->isCalculating(), session->progress(), bool(session->heatMap())});
    });
    QSignalSpy heatMaps(session.get(), &CBViewModel::heatMapChanged);

    runWithHeatMap();
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_TRUE(landings[0].calculating) << "the wedges show while the heat map is being made";
    EXPECT_DOUBLE_EQ(landings[0].progress, 0.5);
    EXPECT_FALSE(landings[0].heatMap);
    EXPECT_EQ(heatMaps.count(), 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GT(std::count_if(reports.begin(), reports.end(), [](double f) { return f > 0.5; }), 10);
    EXPECT_LE(reports.size(), 72u + 201u) << "the heat map's thousands of steps reach the form in half percents";
    EXPECT_EQ(session->progress(), 1.0);

    const HeatMapResult made = expected(CBViewModel::fallbackPostSpacingArcSeconds);
    EXPECT_EQ(session->heatMap()->grid, made.raster.grid);
    EXPECT_TRUE(sameLevels(session->heatMap()->levelsDbm, made.raster.levelsDbm));
    EXPECT_TRUE(session->heatMapNotice().isEmpty());
}

TEST_F(HeatMaps, ThePostSpacingSourceSetsTheGridAndThreeArcSecondsStandInWithoutOne) {
    const auto found = [](std::optional<TerrainPostSpacing> spacing) -> CBViewModel::PostSpacingSource {
        return [spacing](const GeoCoordinate&, const std::stop_token&) { return spacing; };
    };
    const struct {
        const char* what;
        CBViewModel::PostSpacingSource source;
        double spacing;
        QString terrainNotice;
    } cases[] = {
        {"no source", {}, 3.0, {}},
        {"a source without a tile there", found(std::nullopt), 3.0, {}},
        {"one-arc-second tiles", found(TerrainPostSpacing{1.0}), 1.0, {}},
        // A model's posts beyond a degree apart: the grid lies on whole degrees, and says so.
        {"a model of posts two degrees apart", found(TerrainPostSpacing{7200.0, "/data/dem/coarse.tif"}), 3600.0,
         "The terrain file /data/dem/coarse.tif has posts 7200 arc-seconds apart; the heat map lies on posts 3600 "
         "arc-seconds apart."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session->setPostSpacingSource(c.source);
        runWithHeatMap();
        EXPECT_EQ(session->heatMap()->grid, expected(c.spacing).raster.grid);
        EXPECT_EQ(session->terrainNotice(), c.terrainNotice);
    }
}

// The first look-up of the posts may look through the terrain folders, which
// takes as long as they are large: the run's stop (quitting) ends it.
TEST_F(HeatMaps, AStopEndsTheLookUpOfThePostSpacing) {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool lookingUp = false;
    bool released = false;  // by the test, should the stop never arrive
    bool stopped = false;
    session->setPostSpacingSource(
        [&](const GeoCoordinate&, const std::stop_token& stop) -> std::optional<TerrainPostSpacing> {
            std::unique_lock lock(mutex);
            lookingUp = true;
            changed.notify_all();
            changed.wait(lock, stop, [&] { return released; });
            stopped = stop.stop_requested();
            throw CoverageCancelled{};
        });
    session->setHeatMapWanted(true);
    session->runCoverageCalculation();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::lock_guard lock(mutex);
            return lookingUp;
        },
        60000));

    const bool ended = runs.stopAll(std::chrono::seconds(30));
    {
        const std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    EXPECT_TRUE(ended) << "the look-up never heard the stop";
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(stopped);
}

TEST_F(HeatMaps, WantingItAfterARunMakesItForThatRunAloneAndOnlyOnce) {
    session->runCoverageCalculation();
    waitForRun();
    ASSERT_TRUE(session->coverageResult().has_value());
    EXPECT_FALSE(session->heatMap());
    const CoverageResult result = *session->coverageResult();
    QSignalSpy results(session.get(), &CBViewModel::coverageResultChanged);

    session->setHeatMapWanted(true);
    EXPECT_TRUE(session->isCalculating());
    EXPECT_EQ(session->progress(), 0.0);
    waitForRun();
    ASSERT_TRUE(session->heatMap()) << session->errorMessage().toStdString();
    EXPECT_EQ(session->coverageResult(), result);
    EXPECT_EQ(results.count(), 0);
    EXPECT_EQ(session->heatMap()->grid, expected(CBViewModel::fallbackPostSpacingArcSeconds).raster.grid);

    const HeatMapRasterPointer made = session->heatMap();
    session->setHeatMapWanted(false);
    EXPECT_EQ(session->heatMap(), made) << "hiding it keeps it";
    session->setHeatMapWanted(true);
    EXPECT_FALSE(session->isCalculating()) << "nothing to make again";
    EXPECT_EQ(session->heatMap(), made);
}

TEST_F(HeatMaps, AChangeOfTheStationDropsItAndItIsNotMadeForTheOldResult) {
    const struct {
        const char* what;
        std::function<void(CBViewModel&)> edit;
        bool drops;
    } cases[] = {
        {"the site moves", [](CBViewModel& s) { s.applyDeviceLocation({36.7, -118.1}); }, true},
        {"more power", [](CBViewModel& s) { s.setPowerWatts(12.0); }, true},
        {"a wider radius", [](CBViewModel& s) { s.setMaxRangeKm(6.0); }, true},
        {"a higher receiver", [](CBViewModel& s) { s.setReceiverHeightMeters(5.0); }, true},
        {"another prediction model", [](CBViewModel& s) { s.setPredictionModel(CBPredictionModel::longleyRice); },
         true},
        {"other units", [](CBViewModel& s) { s.setUnitSystem(UnitSystem::metric); }, false},
        {"a callsign", [](CBViewModel& s) { s.setCallsign("K1ABC"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBViewModel station(provider, runs, std::make_unique<FakeLocationSource>());
        station.setMaxRangeKm(5.0);
        station.setHeatMapWanted(true);
        station.runCoverageCalculation();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !station.isCalculating(); }, 60000));
        ASSERT_TRUE(station.heatMap());
        QSignalSpy heatMaps(&station, &CBViewModel::heatMapChanged);
        c.edit(station);
        EXPECT_EQ(bool(station.heatMap()), !c.drops);
        EXPECT_EQ(heatMaps.count(), c.drops ? 1 : 0);
        EXPECT_TRUE(station.coverageResult().has_value()) << "the wedges stay";
        station.setHeatMapWanted(false);
        station.setHeatMapWanted(true);
        EXPECT_FALSE(station.isCalculating()) << "no heat map of a station that is gone";
    }
}

TEST_F(HeatMaps, TheDirectionPicksTheRunsWedgesAndHeatMapWithoutRunningAgain) {
    session->setPowerWatts(25.0);  // the 4 W mobile is the weaker end
    runWithHeatMap();
    ASSERT_TRUE(session->coverage().has_value());
    const DirectedCoverage coverage = *session->coverage();
    const HeatMapRasterPointer heard = session->heatMap();
    EXPECT_EQ(session->coverageResult(), coverage.heard);
    EXPECT_NE(coverage.hears, coverage.heard);
    QSignalSpy results(session.get(), &CBViewModel::coverageResultChanged);
    QSignalSpy heatMaps(session.get(), &CBViewModel::heatMapChanged);
    QSignalSpy titles(session.get(), &CBViewModel::directionTitleChanged);

    const HeatMapResult made = expected(CBViewModel::fallbackPostSpacingArcSeconds);
    const struct {
        SignalDirection direction;
        const char* title;
        const CoverageResult& wedges;
        const HeatMapRaster& levels;
    } cases[] = {
        {SignalDirection::hears, "Hears (theirs at my station)", coverage.hears, made.hears},
        {SignalDirection::twoWay, "Two-way (the weaker)", coverage.twoWay, made.twoWay},
        {SignalDirection::heard, "Heard (my station at theirs)", coverage.heard, made.raster},
    };
    int changes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        session->setDirection(c.direction);
        ++changes;
        EXPECT_FALSE(session->isCalculating()) << "the run made all three";
        EXPECT_EQ(session->directionTitle().toStdString(), c.title);
        EXPECT_EQ(session->coverageResult(), c.wedges);
        ASSERT_TRUE(session->heatMap());
        EXPECT_TRUE(sameLevels(session->heatMap()->levelsDbm, c.levels.levelsDbm));
        EXPECT_EQ(titles.count(), changes);
        EXPECT_EQ(heatMaps.count(), changes);
    }
    EXPECT_EQ(results.count(), 2) << "two-way equals hears here: no change to announce from one to the other";
    EXPECT_EQ(session->heatMap(), heard) << "back to the very heat map first shown";

    // A profile keeps the station's own reach whichever way is shown.
    session->setDirection(SignalDirection::hears);
    session->beginSaveProfile();
    ASSERT_TRUE(session->profileDocumentToExport().has_value());
    EXPECT_EQ(session->profileDocumentToExport()->profile.bandMetrics, CBProfile::metrics(coverage.heard));
}

TEST_F(HeatMaps, ANewRunStartsWithoutTheOldHeatMapAndAProfileLoadDropsIt) {
    runWithHeatMap();
    session->runCoverageCalculation();
    EXPECT_FALSE(session->heatMap());
    waitForRun();
    ASSERT_TRUE(session->heatMap());

    ScratchFolder folder;
    CBProfileDocument{*session->station().profile("Same", std::chrono::sys_seconds{}, std::nullopt)}.write(
        folder.path() / "same.json");
    session->handleImportResult(ProfileFileOutcome::chosen(QString::fromStdString((folder.path() / "same.json").string())));
    EXPECT_FALSE(session->heatMap());
    EXPECT_FALSE(session->coverageResult().has_value());
}

// Terrain that answers in 200 µs: a run's coverage takes about a second, its
// heat map a little longer.
class SlowHeatMaps : public HeatMaps {
protected:
    SlowHeatMaps()
        : HeatMaps(std::make_shared<FunctionElevation>([](const GeoCoordinate&) {
              std::this_thread::sleep_for(std::chrono::microseconds(200));
              return 100.0;
          })) {}

    // Starts a run with its heat map and waits until the heat map is under way.
    void startAndReachTheHeatMap() {
        session->setHeatMapWanted(true);
        session->runCoverageCalculation();
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->progress() > 0.55; }, 60000));
        ASSERT_TRUE(session->isCalculating()) << "the heat map ended before the test acted";
        ASSERT_TRUE(session->coverageResult().has_value());
    }
};

TEST_F(SlowHeatMaps, AStopDuringTheHeatMapLeavesTheWedgesAndNoHeatMap) {
    const struct {
        const char* what;
        std::function<void()> stop;
        bool wedgesStay;
    } cases[] = {
        {"the application stops every job", [&] { runs.stopAll(std::chrono::seconds(30)); }, true},
        {"the station changes", [&] { session->setPowerWatts(12.0); }, true},
        {"another run starts", [&] { session->runCoverageCalculation(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAndReachTheHeatMap();
        QSignalSpy heatMaps(session.get(), &CBViewModel::heatMapChanged);
        c.stop();
        runs.stopAll(std::chrono::seconds(30));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isCalculating(); }, 30000));
        QTest::qWait(20);  // whatever the stopped run still posted lands now
        EXPECT_FALSE(session->heatMap());
        EXPECT_EQ(heatMaps.count(), 0);
        EXPECT_TRUE(session->errorMessage().isEmpty()) << session->errorMessage().toStdString();
        EXPECT_EQ(session->coverageResult().has_value(), c.wedgesStay);
    }
}

class FailingHeatMaps : public HeatMaps {
protected:
    // The coverage's rays stay within 5 km; the heat map's corners reach beyond.
    FailingHeatMaps()
        : HeatMaps(std::make_shared<FailingElevation>(
              std::make_shared<FlatElevation>(100.0),
              [](const GeoCoordinate& at) {
                  return GeoMath::distanceMeters(at, *CBStation().siteLocation()) > 5200.0;
              },
              "tile N36W119 failed")) {}
};

TEST_F(FailingHeatMaps, AFailureInTheHeatMapSaysSoAndKeepsTheWedges) {
    session->setHeatMapWanted(true);
    session->runCoverageCalculation();
    waitForRun();
    EXPECT_EQ(session->errorMessage(), "Heat map failed: tile N36W119 failed");
    EXPECT_TRUE(session->coverageResult().has_value());
    EXPECT_FALSE(session->heatMap());
}

class HeatMapExports : public HeatMaps {
protected:
    QString path(const char* name) const { return QString::fromStdString((folder.path() / name).string()); }
    // Right after exportHeatMap: its outcome lands from the event loop.
    void waitForExport() {
        QSignalSpy status(session.get(), &CBViewModel::statusMessageChanged);
        QSignalSpy error(session.get(), &CBViewModel::errorMessageChanged);
        ASSERT_TRUE(QTest::qWaitFor([&] { return status.count() + error.count() > 0; }, 30000));
    }
    ScratchFolder folder;
};

TEST_F(HeatMapExports, EachKindOfNameGetsItsFileAndTheStatusSaysWhere) {
    runWithHeatMap();
    const struct {
        const char* name;
        const char* magic;
    } cases[] = {{"heat.tif", "II*"}, {"Heat.TIFF", "II*"}, {"heat.kmz", "PK\x03\x04"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session->exportHeatMap(path(c.name), {});
        waitForExport();
        EXPECT_EQ(session->statusMessage(), QString("Exported the heat map to %1.").arg(c.name));
        EXPECT_TRUE(session->errorMessage().isEmpty());
        EXPECT_EQ(fileBytes(folder.path() / c.name).rfind(c.magic, 0), 0u);
    }
}

TEST_F(HeatMapExports, RefusalsAndFailuresSayWhyInOneLineAndKeepTheFileThatWasThere) {
    session->exportHeatMap(path("heat.tif"), {});
    EXPECT_EQ(session->errorMessage(), "Couldn't export the heat map: there is no heat map to export. Show the heat map "
                                       "on the map and calculate coverage first.");
    runWithHeatMap();
    session->exportHeatMap(path("heat.png"), {});
    EXPECT_EQ(session->errorMessage(),
              "Couldn't export the heat map: name the file .tif (GeoTIFF) or .kmz (Google Earth).");

    // A folder in the way of the file: the writer can't replace it.
    std::filesystem::create_directory(folder.path() / "taken.tif");
    std::ofstream(folder.path() / "taken.tif" / "inside") << "kept";
    const QString status = session->statusMessage();
    session->exportHeatMap(path("taken.tif"), {});
    waitForExport();
    EXPECT_TRUE(session->errorMessage().startsWith("Couldn't export the heat map: ")) << session->errorMessage().toStdString();
    EXPECT_FALSE(session->errorMessage().contains('\n'));
    EXPECT_EQ(session->statusMessage(), status);
    EXPECT_EQ(fileBytes(folder.path() / "taken.tif" / "inside"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";

    // A good export after a failed one: the old error goes.
    session->exportHeatMap(path("heat.tif"), {});
    waitForExport();
    EXPECT_EQ(session->statusMessage(), "Exported the heat map to heat.tif.");
    EXPECT_TRUE(session->errorMessage().isEmpty()) << session->errorMessage().toStdString();
}

}  // namespace
}  // namespace kestrova::testing
