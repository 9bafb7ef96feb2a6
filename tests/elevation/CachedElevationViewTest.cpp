/*
 * Checks that a view over an elevation provider answers from what the provider already holds in
 * memory or on disk, and gives NaN where nothing is held, without causing a request. The fixture
 * pairs a scratch cache folder with a scripted loopback server, so a test can choose what is on
 * disk and then tell from the request counts where a height came from. Downloads go through the
 * provider, and views read what it has. The last two tests run readers beside a download, where
 * thread joins and the server's gate set the order of events.
 */
#include "elevation/CachedElevationView.h"

#include "elevation/CurlHttpClient.h"
#include "elevation/ElevationTile.h"
#include "elevation/SRTMElevationProvider.h"
#include "engine/CoverageCancelled.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "support/SyntheticTile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackTileServer;
using testing::ScratchFolder;
using testing::ScriptedResponse;
using testing::inSyntheticTile;
using testing::syntheticTileBytes;
using testing::syntheticTileHeight;


class CachedElevationViewTest : public ::testing::Test {
protected:
    // One cell has a tile to download and two answer 404, which the provider turns into sea level.
    // A view must still give NaN for those two until the provider itself has asked.
    CachedElevationViewTest() {
        server.script("N36/N36W119.hgt.gz",
                      ScriptedResponse::body200(testing::GzipWriting::gzip(syntheticTileBytes())));
        server.script("N37/N37W119.hgt.gz", ScriptedResponse::statusOnly(404));
        server.script("N37/N37W118.hgt.gz", ScriptedResponse::statusOnly(404));
    }
    std::unique_ptr<SRTMElevationProvider> makeProvider(std::chrono::seconds idleLimit = 10s) {
        return std::make_unique<SRTMElevationProvider>(
            folder.path(), std::make_shared<CurlHttpClient>(CurlHttpSettings{5s, idleLimit}), server.baseURL());
    }
    // Writes the raw tile, not the gzipped form the server sends. The stream is a temporary, so
    // the file is flushed and closed before a provider looks for it.
    void putTileOnDisk() {
        std::ofstream(folder.path() / "N36W119.hgt", std::ios::binary)
            .write(reinterpret_cast<const char*>(syntheticTileBytes().data()),
                   static_cast<std::streamsize>(syntheticTileBytes().size()));
    }

    ScratchFolder folder;
    LoopbackTileServer server;
};

TEST_F(CachedElevationViewTest, CellsInNeitherCacheAreNaNAndNothingIsAskedOfTheServer) {
    const auto provider = makeProvider();
    CachedElevationView view(*provider);
    EXPECT_TRUE(std::isnan(view.elevationMeters(inSyntheticTile)));
    // Lies in N37W119, which the server would answer with 404. Nobody has asked yet, so the cell
    // is unknown and reads as NaN, not as sea level.
    EXPECT_TRUE(std::isnan(view.elevationMeters({37.5, -118.5})));
    EXPECT_TRUE(std::isnan(view.elevationMeters({std::nan(""), -118.5})));
    EXPECT_EQ(server.totalRequestCount(), 0);
    // The provider itself still downloads when asked for the cell.
    EXPECT_EQ(provider->elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
    EXPECT_EQ(server.totalRequestCount(), 1);
}

TEST_F(CachedElevationViewTest, ReadsTheDiskCacheIntoMemoryAndKnownMissingCellsAsSeaLevel) {
    putTileOnDisk();
    const auto provider = makeProvider();
    {
        CachedElevationView view(*provider);
        EXPECT_EQ(view.elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
    }
    // The view above has gone, so if the next one still finds the tile, the provider's memory must
    // hold it, not the view.
    std::filesystem::remove(folder.path() / "N36W119.hgt");
    // The file is gone: the answer comes from memory now.
    EXPECT_EQ(CachedElevationView(*provider).elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));

    EXPECT_EQ(provider->elevationMeters({37.5, -118.5}), 0.0);  // the 404
    // The provider remembers the missing cell, so a fresh view gives 0 here where it would have
    // given NaN before the provider's lookup.
    EXPECT_EQ(CachedElevationView(*provider).elevationMeters({37.5, -118.5}), 0.0);
    EXPECT_EQ(server.requestCount("N36/N36W119.hgt.gz"), 0);
    EXPECT_EQ(server.requestCount("N37/N37W119.hgt.gz"), 1);
}

TEST_F(CachedElevationViewTest, ARowAcrossCellsReadsEachFromWhatIsHeld) {
    putTileOnDisk();
    const auto provider = makeProvider();
    EXPECT_EQ(provider->elevationMeters({37.5, -117.5}), 0.0);  // N37W118: the server has nothing
    CachedElevationView view(*provider);
    const double latitude = 36.99;
    // The cell's western edge is the floor of the longitude: -119.5 falls in W120, -118.9 and
    // -118.2 in W119, and -118.0 and -117.1 in W118.
    const std::vector<double> longitudes{-119.5, -118.9, -118.2, -118.0, -117.1, 400.0};
    // Prefilled with -1, which is neither NaN nor an expected height, so a slot the view leaves
    // unwritten fails the checks.
    std::vector<double> meters(longitudes.size(), -1.0);
    view.elevationsAlongParallel(latitude, longitudes, meters);
    EXPECT_TRUE(std::isnan(meters[0]));  // N36W120, not held
    EXPECT_EQ(meters[1], syntheticTileHeight({latitude, -118.9}));
    EXPECT_EQ(meters[2], syntheticTileHeight({latitude, -118.2}));
    EXPECT_TRUE(std::isnan(meters[3]));  // N36W118 starts at -118°
    EXPECT_TRUE(std::isnan(meters[4]));
    EXPECT_TRUE(std::isnan(meters[5]));  // not a position

    std::vector<double> north(2, -1.0);
    // Both longitudes floor to -118, so the whole row lies in the cell that the provider found
    // missing above.
    view.elevationsAlongParallel(37.5, std::vector<double>{-117.9, -117.1}, north);
    EXPECT_EQ(north, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(server.totalRequestCount(), 1);
}

TEST_F(CachedElevationViewTest, AnUnreadableCachedFileIsNotHeld) {
    // Ten bytes make five samples, which is no square grid, so the file is refused. The view then
    // reports the cell as not held and does not fetch a replacement.
    std::ofstream(folder.path() / "N36W119.hgt", std::ios::binary) << "not a tile";
    const auto provider = makeProvider();
    EXPECT_TRUE(std::isnan(CachedElevationView(*provider).elevationMeters(inSyntheticTile)));
    EXPECT_EQ(server.totalRequestCount(), 0);
}

TEST_F(CachedElevationViewTest, ManyThreadsReadTheDiskTileWhileARunDownloadsAnother) {
    putTileOnDisk();
    server.script("N36/N36W118.hgt.gz",
                  ScriptedResponse::body200(testing::GzipWriting::gzip(testing::SyntheticTerrain::tileBytes(36, -118, 1201))));
    const auto provider = makeProvider();
    CachedElevationView view(*provider);
    std::atomic<int> wrong{0};
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 200; ++i) {
                    // Latitudes run from 36.1 to 36.896 and longitudes from -118.9 to -118.6, so
                    // these reads stay inside the tile on disk.
                    const GeoCoordinate at{36.1 + 0.004 * i, -118.9 + 0.1 * t};
                    if (view.elevationMeters(at) != syntheticTileHeight(at)) wrong.fetch_add(1);
                    // This cell is being downloaded meanwhile: NaN before it arrives and a height
                    // afterwards are both right, so just a negative value counts as wrong.
                    const double elsewhere = view.elevationMeters({36.5, -117.5});
                    if (!std::isnan(elsewhere) && elsewhere < 0.0) wrong.fetch_add(1);
                }
            });
        }
        threads.emplace_back([&] { provider->elevationMeters({36.5, -117.5}); });
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(server.requestCount("N36/N36W119.hgt.gz"), 0);
    EXPECT_EQ(server.requestCount("N36/N36W118.hgt.gz"), 1);
}

// Views look at a cell over and over while a run starts downloading it: none may
// join the download (a view cannot stop), so stopping the run abandons it at once.
// The race is narrow: about one attempt in fifty met it when a view looked for a
// download and joined the cell's load in two locked steps.
TEST_F(CachedElevationViewTest, ViewsNeverJoinADownloadSoAStoppedRunAbandonsIt) {
    server.script("N36/N36W118.hgt.gz",
                  ScriptedResponse::body200(testing::GzipWriting::gzip(testing::SyntheticTerrain::tileBytes(36, -118, 1201)),
                                            ScriptedResponse::BodyFault::waitForGate));
    // Idle far longer than the test waits: only abandoning ends the download.
    const auto provider = makeProvider(300s);
    const GeoCoordinate inCell{36.5, -117.5};
    const auto cell = SRTMTileNaming::cellOf(inCell);
    using Kind = SRTMElevationProvider::HeldCell::Kind;
    // At one hit in fifty, sixty attempts would meet such a race with a chance of about 1 -
    // 0.98^60, or 70 percent.
    for (int attempt = 1; attempt <= 60; ++attempt) {
        SCOPED_TRACE(attempt);
        std::atomic<bool> looking{true};
        std::atomic<int> heldWhileDownloading{0};
        std::vector<std::jthread> views;
        for (int t = 0; t < 3; ++t) {
            views.emplace_back([&] {
                while (looking) {
                    // The gate keeps the download from finishing, so anything but absent means
                    // that a view saw or joined the unfinished load.
                    if (provider->heldCell(cell).kind != Kind::absent) heldWhileDownloading.fetch_add(1);
                }
            });
        }
        std::stop_source stop;
        std::atomic<bool> runEnded{false};
        // Declared after the stop source and the flag it uses, so its destructor joins the thread
        // while both still exist.
        std::jthread run([&] {
            try {
                provider->readingUnlessStopped(inCell, stop.get_token());
            } catch (const CoverageCancelled&) {
            }
            runEnded = true;
        });
        const auto waitFor = [](const auto& done) {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
            return done();
        };
        // An abandoned download leaves nothing cached, so each attempt sends one new request and
        // the running count equals the attempt number. Stopping before the request arrives would
        // not test a transfer under way.
        ASSERT_TRUE(waitFor([&] { return server.requestCount("N36/N36W118.hgt.gz") == attempt; }));
        stop.request_stop();
        const bool abandoned = waitFor([&] { return runEnded.load(); });
        // The view threads watch this flag and not a stop token, so it must be cleared before
        // their destructors join them.
        looking = false;
        if (!abandoned) {
            server.openGate();  // lets the joined download end, so that the threads can be joined
            FAIL() << "the stopped run's download went on";
        }
        EXPECT_EQ(heldWhileDownloading.load(), 0);
    }
}

}  // namespace
}  // namespace kestrova
