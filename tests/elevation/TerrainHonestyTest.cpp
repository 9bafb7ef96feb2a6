#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TerrainAccount.h"
#include "elevation/TerrainRecorder.h"
#include "elevation/TileCacheFiles.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackTileServer;
using testing::ScratchFolder;
using testing::ScriptedResponse;

// The .hgt bytes of a 5 × 5 tile: 100 m everywhere but the void marker at row 1,
// column 1 (0.25° south and east of the north-west corner).
std::vector<std::uint8_t> tileWithOneVoid() {
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const std::uint16_t sample = row == 1 && column == 1 ? 0x8000 : 100;
            bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
            bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        }
    }
    return bytes;
}

// The same without the void.
std::vector<std::uint8_t> completeTile() {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 25; ++i) {
        bytes.push_back(0);
        bytes.push_back(100);
    }
    return bytes;
}

ScriptedResponse served(const std::vector<std::uint8_t>& tile) {
    return ScriptedResponse::body200(testing::GzipWriting::gzip(tile));
}

// Sixteen heights, one in the middle of each square between the samples of cell
// N36W119, plus two taken exactly on samples: the void at (36.75, -118.75) and a
// sound one at (36.5, -118.5). Four squares touch the void, so five heights lean on it.
std::vector<GeoCoordinate> pointsOfTheVoidCell() {
    std::vector<GeoCoordinate> points;
    for (const double latitude : {36.875, 36.625, 36.375, 36.125}) {
        for (const double longitude : {-118.875, -118.625, -118.375, -118.125}) points.push_back({latitude, longitude});
    }
    points.push_back({36.75, -118.75});
    points.push_back({36.5, -118.5});
    return points;
}
constexpr std::int64_t voidsAmongThePoints = 5;

class TerrainHonestyTest : public ::testing::Test {
protected:
    std::shared_ptr<SRTMElevationProvider> makeProvider() {
        return std::make_shared<SRTMElevationProvider>(folder.path(), std::make_shared<CurlHttpClient>(CurlHttpSettings{5s, 10s}),
                                                       server.baseURL());
    }
    TerrainAccount accountOf(const std::shared_ptr<ElevationProviding>& provider,
                             const std::vector<GeoCoordinate>& points) {
        TerrainRecorder recorder(provider);
        for (const GeoCoordinate& at : points) recorder.elevationMeters(at);
        return recorder.account();
    }

    ScratchFolder folder;
    LoopbackTileServer server;
};

TEST_F(TerrainHonestyTest, ACellTheServerHasNoDataForIsReportedEveryRun) {
    server.script("N36/N36W119.hgt.gz", served(completeTile()));
    server.script("N37/N37W119.hgt.gz", ScriptedResponse::statusOnly(404));
    const auto provider = makeProvider();
    const std::vector<GeoCoordinate> points{{36.5, -118.5}, {37.5, -118.5}, {37.2, -118.9}};
    const TerrainAccount expected{2, {"N37W119"}, 0};
    EXPECT_EQ(accountOf(provider, points), expected);
    // The provider remembers the 404; a later run still hears of it.
    EXPECT_EQ(accountOf(provider, points), expected);
    EXPECT_EQ(server.requestCount("N37/N37W119.hgt.gz"), 1);
    EXPECT_EQ(terrainNotice(expected),
              "Terrain: 1 of 2 cells had no elevation data and was treated as sea level (N37W119)");
}

TEST_F(TerrainHonestyTest, ATileWithVoidsReportsHowManyHeightsLeanedOnThem) {
    server.script("N36/N36W119.hgt.gz", served(tileWithOneVoid()));
    const auto provider = makeProvider();
    const TerrainAccount account = accountOf(provider, pointsOfTheVoidCell());
    EXPECT_EQ(account, (TerrainAccount{1, {}, voidsAmongThePoints}));
    // The void reads as 0 m: halfway between it and a 100 m sample is 50 m.
    EXPECT_DOUBLE_EQ(provider->elevationMeters({36.75, -118.875}), 50.0);
}

TEST_F(TerrainHonestyTest, CompleteTerrainReportsNothing) {
    server.script("N36/N36W119.hgt.gz", served(completeTile()));
    server.script("N36/N36W118.hgt.gz", served(completeTile()));
    const TerrainAccount account = accountOf(makeProvider(), {{36.5, -118.5}, {36.5, -117.5}, {36.9, -117.1}});
    EXPECT_EQ(account, (TerrainAccount{2, {}, 0}));
    EXPECT_EQ(terrainNotice(account), "");
}

TEST_F(TerrainHonestyTest, RunsSharingAProviderKeepApartAccountsWhileReadingAtOnce) {
    server.script("N36/N36W119.hgt.gz", served(tileWithOneVoid()));
    server.script("N37/N37W119.hgt.gz", ScriptedResponse::statusOnly(404));
    const auto provider = makeProvider();
    TerrainRecorder overBoth(provider);
    TerrainRecorder overTheVoidCell(provider);
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (const GeoCoordinate& at : pointsOfTheVoidCell()) {
                overBoth.elevationMeters(at);
                overBoth.elevationMeters({at.latitude + 1.0, at.longitude});
                overTheVoidCell.elevationMeters(at);
            }
        });
    }
    threads.clear();
    EXPECT_EQ(overBoth.account(), (TerrainAccount{2, {"N37W119"}, 4 * voidsAmongThePoints}));
    EXPECT_EQ(overTheVoidCell.account(), (TerrainAccount{1, {}, 4 * voidsAmongThePoints}));
}

TEST_F(TerrainHonestyTest, ARowReadsAndCountsAsItsPointsOneByOne) {
    server.script("N36/N36W119.hgt.gz", served(tileWithOneVoid()));
    server.script("N36/N36W118.hgt.gz", ScriptedResponse::statusOnly(404));
    server.script("N36/N36W120.hgt.gz", served(completeTile()));
    const auto provider = makeProvider();
    // Along 36.75° N from one tile across the one with the void into the sea cell.
    std::vector<double> longitudes;
    for (double longitude = -119.3; longitude < -117.2; longitude += 0.0625) longitudes.push_back(longitude);
    TerrainRecorder byRow(provider);
    std::vector<ElevationReading> row(longitudes.size());
    byRow.readingsAlongParallel(36.75, longitudes, row, {});
    TerrainRecorder byPoint(provider);
    for (std::size_t i = 0; i < longitudes.size(); ++i) {
        const ElevationReading single = byPoint.readingUnlessStopped({36.75, longitudes[i]}, {});
        EXPECT_EQ(row[i].meters, single.meters) << longitudes[i];
        EXPECT_EQ(row[i].cellWithoutData, single.cellWithoutData) << longitudes[i];
        EXPECT_EQ(row[i].onVoid, single.onVoid) << longitudes[i];
    }
    EXPECT_EQ(byRow.account(), byPoint.account());
    EXPECT_GT(byRow.account().voidSampleCount, 0);
    EXPECT_EQ(byRow.account().cellsWithoutData, std::vector<std::string>{"N36W118"});
}

TEST_F(TerrainHonestyTest, APathReadsAndCountsAsItsPointsOneByOne) {
    server.script("N36/N36W119.hgt.gz", served(tileWithOneVoid()));
    server.script("N36/N36W118.hgt.gz", ScriptedResponse::statusOnly(404));
    server.script("N37/N37W119.hgt.gz", served(completeTile()));
    server.script("N37/N37W118.hgt.gz", ScriptedResponse::statusOnly(404));
    const auto provider = makeProvider();
    // A path over the void, into the sea cells, north into the complete tile and
    // back into the cell with the void: each run of points in one cell is read
    // from one copy of its tile, and a cell met again is read again.
    std::vector<GeoCoordinate> path;
    for (double t = 0.0; t <= 1.0; t += 1.0 / 64.0) path.push_back({36.75 + 0.4 * t, -118.6 + 1.0 * t});
    for (double t = 0.0; t <= 1.0; t += 1.0 / 16.0) path.push_back({37.15 - 0.5 * t, -117.9 - 0.9 * t});
    TerrainRecorder byPath(provider);
    std::vector<ElevationReading> readings(path.size());
    byPath.readingsAt(path, readings, {});
    TerrainRecorder byPoint(provider);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const ElevationReading single = byPoint.readingUnlessStopped(path[i], {});
        EXPECT_EQ(readings[i].meters, single.meters) << i;
        EXPECT_EQ(readings[i].cellWithoutData, single.cellWithoutData) << i;
        EXPECT_EQ(readings[i].onVoid, single.onVoid) << i;
    }
    EXPECT_EQ(byPath.account(), byPoint.account());
    EXPECT_GT(byPath.account().voidSampleCount, 0);
    EXPECT_EQ(byPath.account().cellsWithoutData, (std::vector<std::string>{"N36W118", "N37W118"}));
}

TEST_F(TerrainHonestyTest, ACellSRTMCannotHaveIsNeverAskedForAndIsToldApart) {
    // A tile someone placed in the cache is read, wherever its cell lies.
    ASSERT_TRUE(TileCacheFiles::writeAtomically(folder.path() / "N62E010.hgt", completeTile()));
    const auto provider = makeProvider();
    const std::vector<GeoCoordinate> points{{59.5, 10.5}, {60.0, 10.5}, {61.99, 10.2}, {-56.2, -69.5}, {62.5, 10.5}};
    const TerrainAccount account = accountOf(provider, points);
    EXPECT_EQ(account, (TerrainAccount{5, {"N59E010"}, 0, {"N60E010", "N61E010", "S57W070"}}));
    EXPECT_EQ(provider->elevationMeters({62.5, 10.5}), 100.0);
    // Only the cell within SRTM's reach was asked for (and answered 404).
    EXPECT_EQ(server.totalRequestCount(), 1);
    EXPECT_EQ(server.requestCount("N59/N59E010.hgt.gz"), 1);
    // Unknown ground beyond SRTM's reach is not drawn as sea.
    EXPECT_EQ(provider->heldCell({61, 10}).kind, SRTMElevationProvider::HeldCell::Kind::absent);
    EXPECT_EQ(provider->heldCell({59, 10}).kind, SRTMElevationProvider::HeldCell::Kind::sea);
}

TEST(TerrainNoticeTest, SaysWhatWasMadeUpInOneLine) {
    struct Case {
        TerrainAccount account;
        std::string notice;
    };
    const Case cases[] = {
        {{4, {}, 0}, ""},
        {{0, {}, 0}, ""},
        {{4, {"N36W120", "N37W120"}, 0},
         "Terrain: 2 of 4 cells had no elevation data and were treated as sea level (N36W120, N37W120)"},
        {{1, {"N00E000"}, 0}, "Terrain: 1 of 1 cell had no elevation data and was treated as sea level (N00E000)"},
        {{3, {}, 12}, "Terrain: 12 samples fell on voids in the elevation data and were read as 0 m"},
        {{3, {}, 1}, "Terrain: 1 sample fell on a void in the elevation data and was read as 0 m"},
        {{4, {"N36W120"}, 7},
         "Terrain: 1 of 4 cells had no elevation data and was treated as sea level (N36W120); "
         "7 samples fell on voids in the elevation data and were read as 0 m"},
        {{9, {"N01E001", "N01E002", "N01E003", "N01E004", "N01E005", "N01E006", "N01E007", "N01E008"}, 0},
         "Terrain: 8 of 9 cells had no elevation data and were treated as sea level "
         "(N01E001, N01E002, N01E003, N01E004, N01E005, N01E006, and 2 more)"},
        {{1, {}, 0, {"N61E010"}},
         "Terrain: 1 of 1 cell lies beyond SRTM's reach (north of 60° N or south of 56° S), where SRTM has no "
         "data, and was treated as sea level (N61E010); a terrain folder with an elevation model of the area can "
         "supply it"},
        {{3, {"N59E010"}, 4, {"N60E010", "N61E010"}},
         "Terrain: 2 of 3 cells lie beyond SRTM's reach (north of 60° N or south of 56° S), where SRTM has no "
         "data, and were treated as sea level (N60E010, N61E010); a terrain folder with an elevation model of the "
         "area can supply them; 1 of 3 cells had no elevation data and was treated as sea level (N59E010); "
         "4 samples fell on voids in the elevation data and were read as 0 m"},
    };
    for (const Case& c : cases) EXPECT_EQ(terrainNotice(c.account), c.notice) << c.account;
}

TEST(TerrainNoticeTest, GivesEachWarningOfTheSourceALineOfItsOwn) {
    const std::vector<std::string> warnings{"Terrain file skipped: /dem/a.tif: GDAL cannot read it",
                                            "Terrain folder not found: /dem/gone"};
    EXPECT_EQ(terrainNotice({2, {}, 0, {}, warnings}),
              "Terrain file skipped: /dem/a.tif: GDAL cannot read it\nTerrain folder not found: /dem/gone");
    EXPECT_EQ(terrainNotice({2, {}, 3, {}, {warnings[0]}}),
              "Terrain: 3 samples fell on voids in the elevation data and were read as 0 m\n"
              "Terrain file skipped: /dem/a.tif: GDAL cannot read it");
}

}  // namespace
}  // namespace kestrova
