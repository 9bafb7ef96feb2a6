// Sixteen CB coverage calculations at once in one process, all over one SRTM
// provider with a cold cache and the real libcurl client against a loopback tile
// server: every cell is requested exactly once and every calculation gives the
// same result as a later one over the filled disk cache.
#include "HostileTileServer.h"
#include "TileFixtures.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "cb/CBCoverageRun.h"
#include "cb/CBSetup.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/CoverageCalculator.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// 12 km around a site just south-west of a four-cell corner reaches all four cells.
const GeoCoordinate site{45.98, 7.98};
const char* const cellPaths[] = {"/N45/N45E007.hgt.gz", "/N45/N45E008.hgt.gz", "/N46/N46E007.hgt.gz",
                                 "/N46/N46E008.hgt.gz"};
constexpr int calculations = 16;

CoverageResult runCoverage(const std::shared_ptr<ElevationProviding>& provider) {
    const CBSetup setup(CBSetupCategory::base, CBAntennaCatalog::antennas(CBSetupCategory::base).front(),
                        CBGainBasis::realisticEstimate, 10.0, 100.0, CBChannels::defaultChannel,
                        CBPolarization::vertical, 90.0);
    CoverageCalculator calculator(provider);
    calculator.workerCount = 2;
    return runCBCoverage(calculator, setup, setup.siteParameters(site, 12.0, 1.5, 0.0));
}

TEST(ConcurrentLoadTest, SixteenCalculationsShareOneDownloadPerCellAndAgree) {
    testing::HostileTileServer server;
    int seed = 0;
    for (const char* path : cellPaths) {
        server.on(path, testing::ScriptedReply::body200(testing::gzipped(testing::syntheticTileBytes(1201, ++seed))));
    }
    std::string folder = (fs::temp_directory_path() / "kestrova-load-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const auto client = std::make_shared<CurlHttpClient>();
    const auto provider = std::make_shared<SRTMElevationProvider>(fs::path(folder), client, server.baseURL());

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
    for (const char* path : cellPaths) EXPECT_EQ(server.requestCount(path), 1) << path;
    EXPECT_EQ(server.totalRequestCount(), 4);

    // A new provider over the now filled cache reads every cell from disk.
    const auto fromDisk = std::make_shared<SRTMElevationProvider>(fs::path(folder), client, server.baseURL());
    const CoverageResult reference = runCoverage(fromDisk);
    EXPECT_EQ(server.totalRequestCount(), 4);
    ASSERT_EQ(reference.bearingSamples.size(), 72u);
    for (int i = 0; i < calculations; ++i) {
        SCOPED_TRACE("calculation " + std::to_string(i));
        EXPECT_EQ(failures[i], "");
        EXPECT_TRUE(results[i] == reference);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kestrova
