#include "elevation/CurlHttpClient.h"
#include "elevation/ElevationTile.h"
#include "elevation/SRTMElevationProvider.h"
#include "elevation/SRTMTileNaming.h"
#include "engine/CoverageCalculator.h"
#include "engine/SimpleLOSModel.h"
#include "support/FakeElevationSources.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <mutex>
#include <set>

namespace kestrova {
namespace {

using SRTMTileNaming::TileCorner;

struct ServedCell {
    TileCorner corner;
    std::int64_t side;
};

CoverageBand band(const char* id, int strength, double minimumScore) {
    return CoverageBand{id, id, strength, minimumScore, {0.2, 0.4, 0.6, 0.5}};
}

// A 60 km fan over the synthetic terrain crosses five cells: two are served (of
// different grid sizes), the others answer 404 (sea).
TEST(ServedTerrainCoverageTest, MatchesTheSameCalculationOverAnInMemoryCopy) {
    const ServedCell served[] = {{{36, -119}, 1201}, {{37, -119}, 601}};
    testing::LoopbackTileServer server;
    std::map<std::pair<std::int64_t, std::int64_t>, ElevationTile> inMemory;
    for (const ServedCell& cell : served) {
        const auto bytes = testing::SyntheticTerrain::tileBytes(cell.corner.lat, cell.corner.lon, cell.side);
        const std::string key = SRTMTileNaming::tileKey(cell.corner);
        testing::ScriptedResponse tile;
        tile.body = testing::GzipWriting::gzip(bytes);
        server.script(key.substr(0, 3) + "/" + key + ".hgt.gz", tile);
        inMemory.emplace(std::pair{cell.corner.lat, cell.corner.lon},
                         *ElevationTile::fromRawBigEndianData(cell.corner.lat, cell.corner.lon, bytes));
    }
    std::mutex cellsMutex;
    std::set<std::pair<std::int64_t, std::int64_t>> cellsAsked;
    const auto copy = std::make_shared<testing::FunctionElevation>([&](const GeoCoordinate& at) {
        const std::pair cell{static_cast<std::int64_t>(std::floor(at.latitude)),
                             static_cast<std::int64_t>(std::floor(at.longitude))};
        {
            const std::lock_guard lock(cellsMutex);
            cellsAsked.insert(cell);
        }
        const auto found = inMemory.find(cell);
        return found == inMemory.end() ? 0.0 : found->second.interpolatedElevation(at.latitude, at.longitude);
    });

    const testing::ScratchFolder cache;
    const auto provider =
        std::make_shared<SRTMElevationProvider>(cache.path(), std::make_shared<CurlHttpClient>(), server.baseURL());
    const SiteParameters site{{36.7, -118.6}, 12.0, 3.0, 4.0, 27.185, 60.0, PropagationModelType::simpleLineOfSight,
                              1.5, 0.0};
    const std::vector<CoverageBand> bands{band("los.marginal", 0, 0.0), band("los.clear", 1, 60.0)};

    const CoverageResult overServedTiles =
        CoverageCalculator(provider, testing::workerCount()).computeCoverage(site, SimpleLOSModel(), bands);
    const CoverageResult overCopy =
        CoverageCalculator(copy, testing::workerCount()).computeCoverage(site, SimpleLOSModel(), bands);

    EXPECT_EQ(overServedTiles, overCopy);
    EXPECT_EQ(cellsAsked.size(), 5u);
    EXPECT_EQ(server.totalRequestCount(), 5) << "one request per cell, however many samples fall in it";
    // The terrain shapes the result: the reach differs between bearings.
    std::set<double> reaches;
    for (const BearingSample& sample : overCopy.bearingSamples) reaches.insert(sample.bandBoundaries.at("los.marginal"));
    EXPECT_GT(reaches.size(), 3u);
}

}  // namespace
}  // namespace kestrova
