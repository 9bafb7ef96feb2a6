// Sixteen CB coverage calculations at once in one process, all over one SRTM
// provider with a cold cache and the real libcurl client against a loopback tile
// server: every cell is requested exactly once and every calculation gives the
// same result as a later one over the filled disk cache.
#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "cb/CBSetup.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/CoverageCalculator.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

// 12 km around a site just south-west of a four-cell corner reaches all four cells.
const GeoCoordinate site{45.98, 7.98};
struct Cell {
    std::int64_t lat;
    std::int64_t lon;
    const char* path;
};
const Cell cells[] = {{45, 7, "N45/N45E007.hgt.gz"},
                      {45, 8, "N45/N45E008.hgt.gz"},
                      {46, 7, "N46/N46E007.hgt.gz"},
                      {46, 8, "N46/N46E008.hgt.gz"}};
constexpr int calculations = 16;

CoverageResult runCoverage(const std::shared_ptr<ElevationProviding>& provider) {
    const CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::antennas(CBSetupCategory::base).front(),
                        CBGainBasis::realisticEstimate, 10.0, 100.0, CBChannels::defaultChannel,
                        CBPolarization::vertical, 90.0);
    CoverageCalculator calculator(provider, testing::workerCount());
    calculator.workerCount = 2;
    return runCBCoverage(calculator, setup, setup.siteParameters(site, 12.0, 1.5, 0.0));
}

TEST(ConcurrentLoadTest, SixteenCalculationsShareOneDownloadPerCellAndAgree) {
    testing::LoopbackTileServer server;
    for (const Cell& cell : cells) {
        server.script(cell.path, testing::ScriptedResponse::body200(testing::GzipWriting::gzip(
                                     testing::SyntheticTerrain::tileBytes(cell.lat, cell.lon, 1201))));
    }
    const testing::ScratchFolder folder;
    const auto client = std::make_shared<CurlHttpClient>();
    const auto provider = std::make_shared<SRTMElevationProvider>(folder.path(), client, server.baseURL());

    std::vector<CoverageResult> results(calculations);
    std::vector<std::string> failures(calculations);
    {
        std::latch start(calculations);
        std::vector<std::jthread> runs;
        for (int i = 0; i < calculations; ++i) {
            runs.emplace_back([&, i] {
                start.arrive_and_wait();
                try {
                    results[i] = runCoverage(provider);
                } catch (const std::exception& error) {
                    failures[i] = error.what();
                }
            });
        }
    }
    for (const Cell& cell : cells) EXPECT_EQ(server.requestCount(cell.path), 1) << cell.path;
    EXPECT_EQ(server.totalRequestCount(), 4);

    // A new provider over the now filled cache reads every cell from disk.
    const auto fromDisk = std::make_shared<SRTMElevationProvider>(folder.path(), client, server.baseURL());
    const CoverageResult reference = runCoverage(fromDisk);
    EXPECT_EQ(server.totalRequestCount(), 4);
    ASSERT_EQ(reference.bearingSamples.size(), 72u);
    for (int i = 0; i < calculations; ++i) {
        SCOPED_TRACE("calculation " + std::to_string(i));
        EXPECT_EQ(failures[i], "");
        EXPECT_TRUE(results[i] == reference);
    }
}

}  // namespace
}  // namespace kestrova
