// A CB coverage run north of 60° N, where SRTM has no data, with and without a
// terrain folder that holds a model of the ground.
#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/LayeredElevationProvider.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/TerrainAccount.h"
#include "elevation/TerrainRecorder.h"
#include "elevation/gdal/GdalTerrainSource.h"
#include "support/GeoTiffWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
namespace GeoTiff = testing::GeoTiffWriting;
using namespace std::chrono_literals;

const CBSetup mobileWhip{CBSetupCategory::mobile, CBAntennaCatalog::whip107(), CBGainBasis::realisticEstimate,
                         std::nullopt, 4.0, CBChannels::defaultChannel, CBPolarization::vertical, 0.0};

// A ridge of 600 m across cell N61E010 at 61.55° N, over ground at 150 m.
void writeNorthernModel(const fs::path& file) {
    GeoTiff::Raster raster = GeoTiff::cellAsTile(61, 10, 301);
    for (int row = 0; row < 301; ++row) {
        const double latitude = 62.0 - row / 300.0;
        for (int column = 0; column < 301; ++column) {
            raster.values[static_cast<std::size_t>(row * 301 + column)] =
                150.0 + 450.0 * std::exp(-std::pow((latitude - 61.55) / 0.01, 2));
        }
    }
    GeoTiff::write(file, raster);
}

struct RunOutcome {
    CoverageResult result;
    std::string notice;
};

RunOutcome runAt(const GeoCoordinate& site, const std::vector<fs::path>& terrainFolders,
                 testing::LoopbackTileServer& server, const fs::path& cache) {
    const auto srtm = std::make_shared<SRTMElevationProvider>(
        cache, std::make_shared<CurlHttpClient>(CurlHttpSettings{5s, 10s}), server.baseURL());
    std::vector<std::shared_ptr<TerrainSource>> sources;
    if (!terrainFolders.empty()) sources.push_back(std::make_shared<GdalTerrainSource>(terrainFolders));
    const auto terrain = std::make_shared<TerrainRecorder>(std::make_shared<LayeredElevationProvider>(sources, srtm));
    const CoverageCalculator calculator(terrain, testing::workerCount());
    CoverageResult result = runCBCoverage(calculator, mobileWhip, mobileWhip.siteParameters(site, 10.0, 2.0, 0.0));
    return {std::move(result), terrainNotice(terrain->account())};
}

class NorthernRunTest : public ::testing::Test {
protected:
    void SetUp() override { writeNorthernModel(models.path() / "Copernicus_DSM_COG_10_N61_00_E010_00_DEM.tif"); }

    testing::ScratchFolder models;
    testing::ScratchFolder cache;
    testing::LoopbackTileServer server;
};

TEST_F(NorthernRunTest, WithoutATerrainFolderTheNoticeSaysSoAndNoTileIsAskedFor) {
    const RunOutcome run = runAt({61.5, 10.5}, {}, server, cache.path());
    EXPECT_EQ(run.notice,
              "Terrain: 1 of 1 cell lies beyond SRTM's reach (north of 60° N or south of 56° S), where SRTM has no "
              "data, and was treated as sea level (N61E010); a terrain folder with an elevation model of the area "
              "can supply it");
    EXPECT_EQ(server.totalRequestCount(), 0);
}

TEST_F(NorthernRunTest, WithATerrainFolderTheRunReadsTheModelAndHasNothingToSay) {
    const RunOutcome without = runAt({61.5, 10.5}, {}, server, cache.path());
    const RunOutcome with = runAt({61.5, 10.5}, {models.path()}, server, cache.path());
    EXPECT_EQ(with.notice, "");
    EXPECT_EQ(server.totalRequestCount(), 0);
    // The ridge 5.5 km north cuts the bearings toward it short.
    EXPECT_NE(with.result, without.result);
}

TEST_F(NorthernRunTest, ACellTheFolderDoesNotCoverIsNamed) {
    // 10 km from 61.95° N reaches into N62E010, which the model does not cover.
    const RunOutcome run = runAt({61.95, 10.5}, {models.path()}, server, cache.path());
    EXPECT_EQ(run.notice,
              "Terrain: 1 of 2 cells lies beyond SRTM's reach (north of 60° N or south of 56° S), where SRTM has no "
              "data, and was treated as sea level (N62E010); a terrain folder with an elevation model of the area "
              "can supply it");
    EXPECT_EQ(server.totalRequestCount(), 0);
}

}  // namespace
}  // namespace kestrova
