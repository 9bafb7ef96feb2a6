#include "elevation/SRTMElevationProvider.h"

#include "ElevationErrorMatchers.h"
#include "elevation/CurlHttpClient.h"
#include "elevation/ElevationTile.h"
#include "elevation/ModuleHttpClient.h"
#include "elevation/TileCacheFiles.h"
#include "support/GzipWriting.h"
#include "support/LoopbackTileServer.h"
#include "support/ScratchFolder.h"
#include "support/SyntheticTerrain.h"
#include "support/SyntheticTile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <system_error>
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
using testing::expectElevationError;

const std::string tilePath = "N36/N36W119.hgt.gz";

const std::vector<std::uint8_t>& gzippedTile() {
    static const auto file = testing::GzipWriting::gzip(syntheticTileBytes());
    return file;
}

ScriptedResponse answer(int status, std::vector<std::uint8_t> body = {}) {
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

ScriptedResponse tileAnswer() { return answer(200, gzippedTile()); }

class SRTMElevationProviderTest : public ::testing::Test {
protected:
    std::unique_ptr<SRTMElevationProvider> makeProvider(CurlHttpSettings settings = {5s, 10s}) {
        return std::make_unique<SRTMElevationProvider>(folder.path(), std::make_shared<CurlHttpClient>(settings),
                                                       server.baseURL());
    }
    std::filesystem::path cacheFile() const { return folder.path() / "N36W119.hgt"; }

    ScratchFolder folder;
    LoopbackTileServer server;
};

TEST_F(SRTMElevationProviderTest, DownloadsOnceCachesOnDiskAndANewProviderReadsTheDisk) {
    server.script(tilePath, tileAnswer());
    {
        const auto provider = makeProvider();
        EXPECT_EQ(provider->elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
        const GeoCoordinate elsewhere{36.01, -118.99};
        EXPECT_EQ(provider->elevationMeters(elsewhere), syntheticTileHeight(elsewhere));
    }
    EXPECT_EQ(server.requestCount(tilePath), 1);
    EXPECT_EQ(server.lastUserAgent().rfind("Kestrova/", 0), 0u) << server.lastUserAgent();
    ASSERT_EQ(std::filesystem::file_size(cacheFile()), 2'884'802u);

    const auto fresh = makeProvider();
    EXPECT_EQ(fresh->elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
    EXPECT_EQ(server.totalRequestCount(), 1);
}

TEST_F(SRTMElevationProviderTest, RedirectsAreFollowed) {
    ScriptedResponse moved = answer(302);
    moved.location = server.baseURL() + "mirror/N36W119.hgt.gz";
    server.script(tilePath, moved);
    server.script("mirror/N36W119.hgt.gz", tileAnswer());
    EXPECT_EQ(makeProvider()->elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
    EXPECT_EQ(server.requestCount(tilePath), 1);
    EXPECT_EQ(server.requestCount("mirror/N36W119.hgt.gz"), 1);
}

TEST_F(SRTMElevationProviderTest, NotFoundIsSeaForTheLifeOfTheProvider) {
    server.script(tilePath, answer(404));
    const auto provider = makeProvider();
    EXPECT_EQ(provider->elevationMeters(inSyntheticTile), 0.0);
    EXPECT_EQ(provider->elevationMeters({36.1, -118.9}), 0.0);
    EXPECT_EQ(server.requestCount(tilePath), 1);
    EXPECT_FALSE(std::filesystem::exists(cacheFile()));
    // Not remembered across providers.
    EXPECT_EQ(makeProvider()->elevationMeters(inSyntheticTile), 0.0);
    EXPECT_EQ(server.requestCount(tilePath), 2);
}

TEST_F(SRTMElevationProviderTest, FailuresAreReportedAndRetriedOnTheNextLookup) {
    auto unexpectedSize = testing::GzipWriting::gzip(std::vector<std::uint8_t>(1000, 7));
    struct Case {
        const char* what;
        ScriptedResponse failure;
        std::string description;
    };
    const Case cases[] = {
        {"500", answer(500), "Elevation server returned HTTP 500"},
        {"503", answer(503), "Elevation server returned HTTP 503"},
        {"body is not gzip", answer(200, syntheticTileBytes()), "Could not decompress elevation tile"},
        {"corrupt gzip", answer(200, std::vector<std::uint8_t>(gzippedTile().begin(), gzippedTile().begin() + 5000)),
         "Could not decompress elevation tile"},
        {"not a square tile", answer(200, unexpectedSize), "Elevation tile had an unexpected size (1000 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder cache;
        LoopbackTileServer tiles;
        tiles.script(tilePath, std::vector{c.failure, tileAnswer()});
        SRTMElevationProvider provider(cache.path(), std::make_shared<CurlHttpClient>(), tiles.baseURL());
        expectElevationError([&] { provider.elevationMeters(inSyntheticTile); }, c.description);
        EXPECT_FALSE(std::filesystem::exists(cache.path() / "N36W119.hgt")) << "nothing is cached after a failure";
        EXPECT_EQ(provider.elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
        EXPECT_EQ(tiles.requestCount(tilePath), 2);
    }
}

TEST_F(SRTMElevationProviderTest, TransportFailuresAreNetworkErrors) {
    struct Case {
        const char* what;
        ScriptedResponse::BodyFault fault;
    };
    const Case cases[] = {
        {"connection closed mid-body", ScriptedResponse::BodyFault::truncated},
        {"server stops sending mid-body", ScriptedResponse::BodyFault::stallMidBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedResponse faulty = tileAnswer();
        faulty.fault = c.fault;
        server.script(tilePath, faulty);
        // A short idle time-out keeps the stalled case short.
        const auto provider = makeProvider({5s, 300ms});
        try {
            provider->elevationMeters(inSyntheticTile);
            ADD_FAILURE() << "no error";
        } catch (const ElevationError& error) {
            EXPECT_EQ(error.errorCase(), ElevationError::Case::network);
            EXPECT_EQ(std::string(error.what()).rfind("Network error fetching elevation tile: ", 0), 0u) << error.what();
            EXPECT_FALSE(error.underlyingError().empty());
        }
        EXPECT_FALSE(std::filesystem::exists(cacheFile()));
    }
}

TEST_F(SRTMElevationProviderTest, AnUnreachableServerIsANetworkError) {
    std::string deadURL;
    {
        const LoopbackTileServer closed;
        deadURL = closed.baseURL();
    }
    SRTMElevationProvider provider(folder.path(), std::make_shared<CurlHttpClient>(), deadURL);
    EXPECT_THROW(
        {
            try {
                provider.elevationMeters(inSyntheticTile);
            } catch (const ElevationError& error) {
                EXPECT_EQ(error.errorCase(), ElevationError::Case::network) << error.what();
                throw;
            }
        },
        ElevationError);
}

// A transport in a module that can't be loaded fails the download as a network
// error saying so, and only a download: cached tiles still read.
TEST_F(SRTMElevationProviderTest, AnUnloadableDownloadModuleIsANetworkErrorForDownloadsOnly) {
    server.script(tilePath, tileAnswer());
    const std::filesystem::path missing = folder.path() / "no-such-module.so";
    SRTMElevationProvider provider(folder.path(), std::make_shared<ModuleHttpClient>(std::vector{missing}, "entry"),
                                   server.baseURL());
    const std::string loadFailure =
        "Network error fetching elevation tile: the download module could not be loaded: " + missing.string();
    try {
        provider.elevationMeters(inSyntheticTile);
        ADD_FAILURE() << "no error";
    } catch (const ElevationError& error) {
        EXPECT_EQ(error.errorCase(), ElevationError::Case::network);
        EXPECT_EQ(std::string(error.what()).rfind(loadFailure, 0), 0u) << error.what();
    }
    EXPECT_EQ(server.totalRequestCount(), 0);

    ASSERT_TRUE(TileCacheFiles::writeAtomically(cacheFile(), syntheticTileBytes()));
    EXPECT_EQ(provider.elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
}

// A cached file cut short or not a tile is dropped and the cell downloaded again,
// once: a fresh download of the wrong size too is the error it always was, and
// leaves no file behind.
TEST_F(SRTMElevationProviderTest, AWrongSizedCacheFileIsDownloadedAgainOnce) {
    const auto wrongSize = testing::GzipWriting::gzip(std::vector<std::uint8_t>(1000, 7));
    struct Case {
        const char* what;
        std::uintmax_t cachedBytes;
        ScriptedResponse download;
        const char* error;  // none when the fresh download heals the cache
    };
    const Case cases[] = {
        {"empty file", 0, tileAnswer(), nullptr},
        {"1000 bytes", 1000, tileAnswer(), nullptr},
        {"past the largest tile a download may give", 8 * SRTMElevationProvider::tileSizeHint + 2, tileAnswer(),
         nullptr},
        {"the download is of the wrong size too", 1000, answer(200, wrongSize),
         "Elevation tile had an unexpected size (1000 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder cache;
        const auto file = cache.path() / "N36W119.hgt";
        LoopbackTileServer tiles;
        tiles.script(tilePath, c.download);
        std::ofstream{file};
        std::filesystem::resize_file(file, c.cachedBytes);
        SRTMElevationProvider provider(cache.path(), std::make_shared<CurlHttpClient>(), tiles.baseURL());
        if (c.error) {
            expectElevationError([&] { provider.elevationMeters(inSyntheticTile); }, c.error);
            EXPECT_FALSE(std::filesystem::exists(file));
        } else {
            EXPECT_EQ(provider.elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
            EXPECT_EQ(std::filesystem::file_size(file), syntheticTileBytes().size());
        }
        EXPECT_EQ(tiles.requestCount(tilePath), 1);
    }
}

// Beyond SRTM's reach nothing can replace the file, so it stays and is reported.
TEST_F(SRTMElevationProviderTest, AWrongSizedCacheFileBeyondSRTMsReachStaysAndFails) {
    const auto file = folder.path() / "N61E010.hgt";
    std::ofstream(file, std::ios::binary) << std::string(1000, 'x');
    const auto provider = makeProvider();
    for (int lookup = 0; lookup < 2; ++lookup) {
        expectElevationError([&] { provider->elevationMeters({61.5, 10.5}); },
                             "Elevation tile had an unexpected size (1000 bytes)");
    }
    EXPECT_EQ(std::filesystem::file_size(file), 1000u);
    EXPECT_EQ(server.totalRequestCount(), 0);
}

// Another program truncating the cached file, or writing over it in place, while
// the provider holds its tile: the heights stay those read, in every part of the
// tile (a mapping of the file would fault on the pages cut off and kill the process).
TEST_F(SRTMElevationProviderTest, ACachedFileChangedInPlaceLeavesTheHeldTileWhole) {
    const std::vector<std::uint8_t> otherTile = testing::SyntheticTerrain::tileBytes(37, -118, 1201);
    ASSERT_NE(otherTile, syntheticTileBytes());
    const std::function<void()> changes[] = {
        [&] { std::filesystem::resize_file(cacheFile(), 0); },
        [&] { std::filesystem::resize_file(cacheFile(), 4096); },
        [&] {
            std::ofstream(cacheFile(), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(otherTile.data()), static_cast<std::streamsize>(otherTile.size()));
        },
    };
    for (std::size_t change = 0; change < std::size(changes); ++change) {
        SCOPED_TRACE(change);
        ASSERT_TRUE(TileCacheFiles::writeAtomically(cacheFile(), syntheticTileBytes()));
        const auto provider = makeProvider();
        ASSERT_EQ(provider->elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
        changes[change]();
        for (double latitude = 36.01; latitude < 37.0; latitude += 0.07) {
            for (double longitude = -118.99; longitude < -118.0; longitude += 0.07) {
                const GeoCoordinate at{latitude, longitude};
                ASSERT_EQ(provider->elevationMeters(at), syntheticTileHeight(at)) << at;
            }
        }
    }
    EXPECT_EQ(server.totalRequestCount(), 0);
}

TEST_F(SRTMElevationProviderTest, AnUnreadableCacheFileIsTheFileSystemsError) {
    std::filesystem::create_directory(cacheFile());
    const auto provider = makeProvider();
    EXPECT_THROW(provider->elevationMeters(inSyntheticTile), std::system_error);
    EXPECT_EQ(server.totalRequestCount(), 0);
}

TEST_F(SRTMElevationProviderTest, WorksWithoutAUsableCacheFolder) {
    // The cache folder would have to be made inside a regular file.
    const auto blocker = folder.path() / "file";
    std::ofstream(blocker) << "x";
    server.script(tilePath, tileAnswer());
    SRTMElevationProvider provider(blocker / "cache", std::make_shared<CurlHttpClient>(), server.baseURL());
    EXPECT_EQ(provider.elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
    EXPECT_EQ(provider.elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
    EXPECT_EQ(server.requestCount(tilePath), 1);
}

TEST_F(SRTMElevationProviderTest, RefusesCoordinatesThatAreNotPositions) {
    const auto provider = makeProvider();
    for (const GeoCoordinate bad : {GeoCoordinate{std::nan(""), 0.0}, GeoCoordinate{0.0, HUGE_VAL},
                                    GeoCoordinate{1e300, 0.0}}) {
        EXPECT_THROW(provider->elevationMeters(bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(server.totalRequestCount(), 0);
}

// Many threads, many lookups each, all in one uncached cell while the server holds
// its answer: exactly one request, and every caller gets its outcome.
void lookUpConcurrently(SRTMElevationProvider& provider, int threads, int lookupsPerThread,
                        const std::function<void(const GeoCoordinate&, double)>& onHeight,
                        const std::function<void(const std::exception&)>& onError) {
    std::barrier start(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < lookupsPerThread; ++i) {
                const GeoCoordinate at{36.0 + (t + 0.5) / (threads + 1.0), -119.0 + (i + 0.5) / lookupsPerThread};
                try {
                    onHeight(at, provider.elevationMeters(at));
                } catch (const std::exception& error) {
                    onError(error);
                }
            }
        });
    }
    for (auto& worker : workers) worker.join();
}

TEST_F(SRTMElevationProviderTest, ConcurrentLookupsShareOneDownload) {
    struct Case {
        int threads;
        int lookupsPerThread;
    };
    // Ten single lookups, and a coverage run's worth: 72 bearings × 120 samples.
    for (const Case c : {Case{10, 1}, Case{72, 120}}) {
        SCOPED_TRACE(c.threads * c.lookupsPerThread);
        const ScratchFolder cache;
        LoopbackTileServer tiles;
        ScriptedResponse slow = tileAnswer();
        slow.delay = 300ms;
        tiles.script(tilePath, slow);
        SRTMElevationProvider provider(cache.path(), std::make_shared<CurlHttpClient>(), tiles.baseURL());
        std::atomic<int> matches{0};
        std::atomic<int> errors{0};
        lookUpConcurrently(
            provider, c.threads, c.lookupsPerThread,
            [&](const GeoCoordinate& at, double height) {
                if (height == syntheticTileHeight(at)) ++matches;
            },
            [&](const std::exception&) { ++errors; });
        EXPECT_EQ(matches.load(), c.threads * c.lookupsPerThread);
        EXPECT_EQ(errors.load(), 0);
        EXPECT_EQ(tiles.requestCount(tilePath), 1);
    }
}

TEST_F(SRTMElevationProviderTest, ConcurrentWaitersShareOneFailureAndTheNextLookupRetries) {
    ScriptedResponse slowFailure = answer(503);
    slowFailure.delay = 300ms;
    server.script(tilePath, std::vector{slowFailure, tileAnswer()});
    const auto provider = makeProvider();
    std::atomic<int> sameError{0};
    lookUpConcurrently(
        *provider, 10, 1, [](const GeoCoordinate&, double) {},
        [&](const std::exception& error) {
            if (std::string(error.what()) == "Elevation server returned HTTP 503") ++sameError;
        });
    EXPECT_EQ(sameError.load(), 10);
    EXPECT_EQ(server.requestCount(tilePath), 1);
    EXPECT_EQ(provider->elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
    EXPECT_EQ(server.requestCount(tilePath), 2);
}

TEST_F(SRTMElevationProviderTest, NeighbouringCellsAreFetchedSeparately) {
    server.script(tilePath, tileAnswer());
    server.script("N36/N36W118.hgt.gz", answer(404));
    server.script("S01/S01W001.hgt.gz", answer(404));
    const auto provider = makeProvider();
    EXPECT_EQ(provider->elevationMeters(inSyntheticTile), syntheticTileHeight(inSyntheticTile));
    EXPECT_EQ(provider->elevationMeters({36.5, -117.5}), 0.0);
    EXPECT_EQ(provider->elevationMeters({-0.5, -0.5}), 0.0);
    EXPECT_EQ(server.totalRequestCount(), 3);
}

// Three cells in a column, each served with its own terrain.
struct ColumnCell {
    std::int64_t lat;
    std::string path;
    GeoCoordinate inside;
};
const ColumnCell column[] = {{36, "N36/N36W119.hgt.gz", {36.6, -118.2}},
                             {37, "N37/N37W119.hgt.gz", {37.3, -118.6}},
                             {38, "N38/N38W119.hgt.gz", {38.45, -118.05}}};
constexpr std::size_t tileBytesOf1201 = 2'884'802;

double heightIn(const std::vector<std::uint8_t>& bytes, std::int64_t lat, const GeoCoordinate& at) {
    return ElevationTile::fromRawBigEndianData(lat, -119, bytes)->interpolatedElevation(at.latitude, at.longitude);
}

void serveColumn(LoopbackTileServer& tiles, std::chrono::milliseconds delay = 0ms) {
    for (const ColumnCell& cell : column) {
        ScriptedResponse response =
            answer(200, testing::GzipWriting::gzip(testing::SyntheticTerrain::tileBytes(cell.lat, -119, 1201)));
        response.delay = delay;
        tiles.script(cell.path, response);
    }
}

TEST(SRTMElevationProviderMemoryTest, ATileDroppedFromMemoryComesBackFromTheDiskCacheNotTheServer) {
    struct Case {
        const char* what;
        std::size_t budgetBytes;
        bool firstCellDropped;
    };
    const Case cases[] = {
        {"room for two tiles: reading the third drops the first", 2 * tileBytesOf1201, true},
        {"the default budget keeps all three", TileMemoryCache::defaultBudgetBytes, false},
    };
    // Other terrain of the same size: only a tile read again from the disk cache shows it.
    const auto replacement = testing::SyntheticTerrain::tileBytes(41, -101, 1201);
    const ColumnCell& first = column[0];
    const double servedHeight = heightIn(testing::SyntheticTerrain::tileBytes(36, -119, 1201), 36, first.inside);
    const double replacedHeight = heightIn(replacement, 36, first.inside);
    ASSERT_NE(servedHeight, replacedHeight);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder cache;
        LoopbackTileServer tiles;
        serveColumn(tiles);
        SRTMElevationProvider provider(cache.path(), std::make_shared<CurlHttpClient>(), tiles.baseURL(),
                                       c.budgetBytes);
        for (const ColumnCell& cell : column) {
            const auto bytes = testing::SyntheticTerrain::tileBytes(cell.lat, -119, 1201);
            EXPECT_EQ(provider.elevationMeters(cell.inside), heightIn(bytes, cell.lat, cell.inside));
        }
        ASSERT_TRUE(TileCacheFiles::writeAtomically(cache.path() / "N36W119.hgt", replacement));

        EXPECT_EQ(provider.elevationMeters(first.inside), c.firstCellDropped ? replacedHeight : servedHeight);
        for (const ColumnCell& cell : column) EXPECT_EQ(tiles.requestCount(cell.path), 1) << cell.path;
    }
}

TEST(SRTMElevationProviderMemoryTest, ConcurrentLookupsOverMoreCellsThanTheBudgetStillRequestEachCellOnce) {
    const ScratchFolder cache;
    LoopbackTileServer tiles;
    serveColumn(tiles, 100ms);
    // Room for one tile: cells keep dropping out of memory and coming back from disk.
    SRTMElevationProvider provider(cache.path(), std::make_shared<CurlHttpClient>(), tiles.baseURL(),
                                   tileBytesOf1201);
    std::vector<std::vector<std::uint8_t>> served;
    for (const ColumnCell& cell : column) served.push_back(testing::SyntheticTerrain::tileBytes(cell.lat, -119, 1201));

    constexpr int threads = 6;
    constexpr int lookupsPerThread = 30;
    std::atomic<int> matches{0};
    std::atomic<int> errors{0};
    {
        std::barrier start(threads);
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                start.arrive_and_wait();
                for (int i = 0; i < lookupsPerThread; ++i) {
                    const std::size_t cell = static_cast<std::size_t>(t + i) % std::size(column);
                    const GeoCoordinate at{column[cell].lat + (i + 0.5) / lookupsPerThread, -119.0 + (t + 0.5) / threads};
                    try {
                        if (provider.elevationMeters(at) == heightIn(served[cell], column[cell].lat, at)) ++matches;
                    } catch (const std::exception&) {
                        ++errors;
                    }
                }
            });
        }
    }
    EXPECT_EQ(matches.load(), threads * lookupsPerThread);
    EXPECT_EQ(errors.load(), 0);
    for (const ColumnCell& cell : column) EXPECT_EQ(tiles.requestCount(cell.path), 1) << cell.path;
}

}  // namespace
}  // namespace kestrova
