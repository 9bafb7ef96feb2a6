// The SRTM provider with the real libcurl client against a loopback server that
// misbehaves: every fault must end in the elevation error the user is shown (or in
// a height, where the fault is survivable), never in a crash or a hang, and must
// leave no file in the cache folder other than complete tiles.
#include "elevation/CurlHttpClient.h"
#include "elevation/ElevationError.h"
#include "elevation/ElevationTile.h"
#include "elevation/SRTMElevationProvider.h"
#include "support/ScratchFolder.h"
#include "ServedTiles.h"
#include "ThreadAllocationLimit.h"

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <future>
#include <thread>

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackTileServer;
using testing::ScratchFolder;
using ScriptedReply = testing::ScriptedResponse;
using Fault = ScriptedReply::BodyFault;

using namespace testing::served;

const GeoCoordinate otherPoint{37.25, -118.75};  // cell N37W119
// Has no leading slash because the server's base URL already ends in one. Redirects to a path on
// the same server add it themselves.
const std::string otherTilePath = "N37/N37W119.hgt.gz";

// The error a lookup fails with; a failed expectation when it does not fail so.
ElevationError lookupError(SRTMElevationProvider& provider, const GeoCoordinate& at) {
    // An unexpected height is recorded as a failure and a placeholder error is returned, so the
    // caller's own checks still run. An exception of another type passes through and fails the
    // test.
    try {
        const double height = provider.elevationMeters(at);
        ADD_FAILURE() << "expected an elevation error, got height " << height;
    } catch (const ElevationError& error) {
        return error;
    }
    return ElevationError::network("no error");
}

class FaultInjectionTest : public ::testing::Test {
protected:
    // Each call starts with empty memory over the given folder, so a second provider shows what
    // the first one left on disk.
    std::unique_ptr<SRTMElevationProvider> provider(const fs::path& folder) {
        return std::make_unique<SRTMElevationProvider>(folder, impatientClient(), server.baseURL());
    }

    LoopbackTileServer server;
    ScratchFolder root;
    // Built from the scratch folder's path, so it must be declared after it. The fixture only
    // names this folder and does not create it.
    fs::path cache = root.path() / "ElevationCache";
};

// ---- faults that fail the lookup ----

struct FailingReply {
    const char* name;
    ScriptedReply reply;
    ElevationError::Case errorCase;
    const char* description;  // exact; null where the text is libcurl's own
};

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// One byte every 200 ms is 5 bytes a second. That stays inside the 1000 ms idle limit but far
// below 1024 bytes a second, so it is the speed limit that has to end the transfer.
ScriptedReply dripping(std::vector<std::uint8_t> body) {
    ScriptedReply reply = ScriptedReply::body200(std::move(body), Fault::drip);
    reply.dripInterval = std::chrono::milliseconds(200);
    return reply;
}

// The rows fail at different stages: in the transfer, at the status code, in decompression, or at
// the size check after it. The bomb unpacks to one byte more than eight times the size hint. The
// 1000-byte body unpacks well but holds 500 samples, between 22² = 484 and 23² = 529.
std::vector<FailingReply> failingReplies() {
    const auto tileGzip = testing::GzipWriting::gzip(smallTile());
    return {
        {"reset mid-body", ScriptedReply::body200(tileGzip, Fault::resetMidBody), ElevationError::Case::network, nullptr},
        {"closed mid-body (short of its Content-Length)", ScriptedReply::body200(tileGzip, Fault::truncated),
         ElevationError::Case::network, nullptr},
        {"stalls mid-body", ScriptedReply::body200(tileGzip, Fault::stallMidBody), ElevationError::Case::network,
         "Network error fetching elevation tile: no data received for 1000 ms"},
        {"drips one byte every 200 ms (never idle for the idle limit)", dripping(tileGzip),
         ElevationError::Case::network,
         "Network error fetching elevation tile: transfer too slow: less than 1024 bytes/s over 2000 ms"},
        {"redirect loop", ScriptedReply::redirectTo("/" + tilePath), ElevationError::Case::network, nullptr},
        {"200 with an HTML page",
         ScriptedReply::body200(bytesOf("<html><body>Service temporarily unavailable</body></html>"), Fault::none,
                                "text/html"),
         ElevationError::Case::decompressionFailed,
         "Could not decompress elevation tile"},
        {"gzip bomb past 8 x the size hint",
         ScriptedReply::body200(
             testing::GzipWriting::zeroBomb(8 * static_cast<std::uint64_t>(SRTMElevationProvider::tileSizeHint) + 1)),
         ElevationError::Case::decompressionFailed,
         "Could not decompress elevation tile"},
        {"gzip of a body that is no square grid",
         ScriptedReply::body200(testing::GzipWriting::gzip(std::vector<std::uint8_t>(1000, 7))),
         ElevationError::Case::unexpectedTileSize,
         "Elevation tile had an unexpected size (1000 bytes)"},
        {"HTTP 429", ScriptedReply::statusOnly(429), ElevationError::Case::badServerResponse,
         "Elevation server returned HTTP 429"},
        {"HTTP 500", ScriptedReply::statusOnly(500), ElevationError::Case::badServerResponse,
         "Elevation server returned HTTP 500"},
        {"HTTP 503", ScriptedReply::statusOnly(503), ElevationError::Case::badServerResponse,
         "Elevation server returned HTTP 503"},
    };
}

TEST_F(FaultInjectionTest, EachFaultFailsTheLookupLeavesNoFileAndTheNextLookupRetries) {
    const auto tileBytes = smallTile();
    for (const FailingReply& row : failingReplies()) {
        SCOPED_TRACE(row.name);
        // A folder and a server of its own for each row keep files and request counts from
        // carrying over to the next fault.
        ScratchFolder folder;
        LoopbackTileServer hostile;
        hostile.script(tilePath, row.reply);
        SRTMElevationProvider provider(folder.path(), impatientClient(), hostile.baseURL());

        const ElevationError error = lookupError(provider, point);
        EXPECT_EQ(error.errorCase(), row.errorCase) << error;
        // Where libcurl words the message, just the fixed prefix is compared, and the underlying
        // text must not be empty. Pinning its words would tie the test to one libcurl release.
        if (row.description != nullptr) {
            EXPECT_EQ(error.description(), row.description);
        } else {
            EXPECT_EQ(error.description().rfind("Network error fetching elevation tile: ", 0), 0u) << error;
            EXPECT_FALSE(error.underlyingError().empty());
        }
        EXPECT_TRUE(filesIn(folder.path()).empty());

        // A failure leaves no trace: once the server behaves, the same provider asks again.
        const int requestsSoFar = hostile.requestCount(tilePath);
        // Replaces the faulty script on the same server. The count was saved first because some
        // faults, such as the redirect loop, may take more than one request.
        hostile.script(tilePath, tileReply(tileBytes));
        EXPECT_DOUBLE_EQ(provider.elevationMeters(point), expectedHeight(tileBytes, point));
        // Exactly one more request shows that the failure was not remembered as an answer, unlike
        // a 404.
        EXPECT_EQ(hostile.requestCount(tilePath), requestsSoFar + 1);
        // The stored file has the size of the raw tile, so the cache holds the unpacked form.
        EXPECT_EQ(filesIn(folder.path()), (std::map<std::string, std::uintmax_t>{{"N36W119.hgt", tileBytes.size()}}));
    }
}

TEST_F(FaultInjectionTest, ConnectionRefusedIsANetworkError) {
    const std::string nobodyListens = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/";
    SRTMElevationProvider refused(cache, impatientClient(), nobodyListens);
    const ElevationError error = lookupError(refused, point);
    EXPECT_EQ(error.errorCase(), ElevationError::Case::network) << error;
    // The user's text is the fixed prefix followed by the underlying error, whatever words that
    // error uses.
    EXPECT_EQ(error.description(), "Network error fetching elevation tile: " + error.underlyingError());
    EXPECT_TRUE(filesIn(cache).empty());
}

TEST_F(FaultInjectionTest, ABodyOverTheClientsLimitIsRefusedNotBuffered) {
    // A grid of side 101 is 20,402 bytes raw, chosen so that the served body stays well above the
    // 1000-byte limit set below.
    server.script(tilePath, tileReply(tileFor(36, -119, 101)));
    CurlHttpSettings settings;
    settings.maxBodyBytes = 1000;
    SRTMElevationProvider limited(cache, std::make_shared<CurlHttpClient>(settings), server.baseURL());
    const ElevationError error = lookupError(limited, point);
    // The client refuses the body while receiving it, so the lookup reports a network error and
    // not a failed decompression.
    EXPECT_EQ(error.description(), "Network error fetching elevation tile: response body larger than 1000 bytes");
    EXPECT_TRUE(filesIn(cache).empty());
}

TEST_F(FaultInjectionTest, AnAllocationFailureWhileReceivingIsANetworkErrorAndTheNextLookupRetries) {
    if (!testing::ThreadAllocationLimit::enforced) GTEST_SKIP() << "this build cannot limit allocations";
    // 301² samples of two bytes are 181,202 bytes, large enough for the body to need a block
    // beyond the limit set below.
    const auto tileBytes = tileFor(36, -119, 301);
    server.script(tilePath, tileReply(tileBytes));
    // Built before the limit starts, so just the lookup runs short of memory. The limit ends with
    // the inner scope, before the retry that has to succeed.
    const auto shared = provider(cache);
    {
        // The body needs more than 64 KiB in one piece; this thread cannot have it.
        const testing::ThreadAllocationLimit heapExhausted(64 * 1024);
        const ElevationError error = lookupError(*shared, point);
        EXPECT_EQ(error.description(),
                  "Network error fetching elevation tile: could not store the response body: std::bad_alloc");
    }
    EXPECT_TRUE(filesIn(cache).empty());
    EXPECT_DOUBLE_EQ(shared->elevationMeters(point), expectedHeight(tileBytes, point));
    // One request for the failed lookup and one for the retry, so the failure left neither a tile
    // nor a missing mark behind.
    EXPECT_EQ(server.requestCount(tilePath), 2);
}

TEST_F(FaultInjectionTest, NotFoundIsSeaLevelWithoutAnotherRequest) {
    // Nothing is scripted for the tile here, and the server answers an unscripted path as not
    // found.
    const auto sea = provider(cache);
    EXPECT_EQ(sea->elevationMeters(point), 0.0);
    // Another point in the same cell. The provider remembers that the cell is missing and answers
    // 0 again without a request.
    EXPECT_EQ(sea->elevationMeters({36.1, -118.9}), 0.0);
    EXPECT_EQ(server.requestCount(tilePath), 1);
    // The missing mark is not written to the folder, so it lasts just as long as this provider.
    EXPECT_TRUE(filesIn(cache).empty());
}

TEST_F(FaultInjectionTest, RedirectsAreFollowedToTheTile) {
    const auto tileBytes = smallTile();
    // The first hop gives a path on the same host and the second a full URL, so both forms of
    // redirect target are followed.
    server.script(tilePath, ScriptedReply::redirectTo("/first-mirror/" + tilePath));
    server.script("first-mirror/" + tilePath, ScriptedReply::redirectTo(server.baseURL() + "mirror/" + tilePath));
    server.script("mirror/" + tilePath, tileReply(tileBytes));

    EXPECT_DOUBLE_EQ(provider(cache)->elevationMeters(point), expectedHeight(tileBytes, point));
    EXPECT_EQ(server.requestCount(tilePath), 1);
    EXPECT_EQ(server.requestCount("mirror/" + tilePath), 1);
    // The file is named after the cell and not after the mirror path that finally served it.
    EXPECT_EQ(filesIn(cache), (std::map<std::string, std::uintmax_t>{{"N36W119.hgt", tileBytes.size()}}));
}

TEST_F(FaultInjectionTest, ABodySlowerThanUsualButAboveTheMinimumSpeedArrivesWhole) {
    // About 200 bytes a second, twice the minimum, for longer than a speed window.
    const auto tileBytes = tileFor(36, -119, 15);
    ScriptedReply slow = tileReply(tileBytes, Fault::drip);
    slow.dripInterval = std::chrono::milliseconds(5);
    // At 5 ms a byte, more than 300 bytes take over 1.5 s, so at least one full one-second window
    // is measured. A shorter body could arrive before the speed check has anything to judge.
    ASSERT_GT(slow.body.size(), 300u) << "the body must outlast the speed window";
    server.script(tilePath, slow);
    const auto client = std::make_shared<CurlHttpClient>(CurlHttpSettings{.idleTimeout = std::chrono::seconds(1),
                                                                          .minimumBytesPerSecond = 100,
                                                                          .speedWindow = std::chrono::seconds(1)});
    SRTMElevationProvider patient(cache, client, server.baseURL());
    EXPECT_DOUBLE_EQ(patient.elevationMeters(point), expectedHeight(tileBytes, point));
    EXPECT_EQ(filesIn(cache), (std::map<std::string, std::uintmax_t>{{"N36W119.hgt", tileBytes.size()}}));
}

TEST_F(FaultInjectionTest, ASlowCellDoesNotHoldUpAnotherCell) {
    const auto slowTile = smallTile();
    const auto fastTile = tileFor(37, -119, 11);
    server.script(tilePath, ScriptedReply::body200(testing::GzipWriting::gzip(slowTile), Fault::waitForGate));
    server.script(otherTilePath, tileReply(fastTile));
    const auto shared = provider(cache);

    // The async policy starts a thread at once. The loop after it waits until the slow request has
    // reached the server, so that download is surely under way when the fast lookup begins.
    auto slow = std::async(std::launch::async, [&] { return shared->elevationMeters(point); });
    while (server.requestCount(tilePath) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The slow reply is held until the gate opens; the fast cell must be answered meanwhile.
    auto fast = std::async(std::launch::async, [&] { return shared->elevationMeters(otherPoint); });
    // The outcome is stored and not checked yet, because the gate has to open first. The
    // destructor of a future from std::async waits for its task, so leaving with the gate closed
    // would hang on the slow lookup.
    const bool fastFinishedFirst = fast.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    server.openGate();
    EXPECT_TRUE(fastFinishedFirst) << "a lookup in another cell waited for the slow download";
    EXPECT_DOUBLE_EQ(fast.get(), expectedHeight(fastTile, otherPoint));
    EXPECT_DOUBLE_EQ(slow.get(), expectedHeight(slowTile, point));
    // One request per cell: neither lookup repeated or replaced the other's download.
    EXPECT_EQ(server.totalRequestCount(), 2);
}

// ---- cache folders that cannot take the tile: the lookup still succeeds from the network ----

// Runs `lookUp` with the calling thread's file access reduced to that of an
// unprivileged user when the tests run as root, so that folder permissions apply.
template <typename LookUp>
auto withoutRootFileAccess(LookUp lookUp) {
    const bool root = ::geteuid() == 0;
    // On Linux this changes the identity used for file access in the calling thread alone, and
    // leaving user 0 also drops root's right to ignore permission bits. The server's threads keep
    // theirs.
    if (root) ::setfsuid(65534);
    // The destructor puts root's access back after the lookup has returned or thrown, so the
    // checks and the cleanup that follow run with normal rights.
    struct Restore {
        bool root;
        ~Restore() {
            if (root) ::setfsuid(0);
        }
    } restore{root};
    return lookUp();
}

TEST_F(FaultInjectionTest, UnwritableCacheFoldersStillGiveHeightsAndHoldNoFile) {
    const auto tileBytes = tileFor(36, -119, 1201);
    server.script(tilePath, tileReply(tileBytes));
    const double expected = expectedHeight(tileBytes, point);

    {
        SCOPED_TRACE("read-only folder");
        // The unprivileged user must be able to reach the folder.
        fs::permissions(root.path(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
        const fs::path readOnly = root.path() / "ReadOnly";
        fs::create_directory(readOnly);
        // Write permission is left out for everybody, the owner included, so the test also works
        // when it is not run as root.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const auto readOnlyProvider = provider(readOnly);
        EXPECT_DOUBLE_EQ(withoutRootFileAccess([&] { return readOnlyProvider->elevationMeters(point); }), expected);
        EXPECT_TRUE(filesIn(readOnly).empty());
    }
    {
        SCOPED_TRACE("folder that cannot be created (a file is in the way)");
        // The temporary stream closes at the end of the statement, so a one-byte file stands where
        // the cache path needs a folder.
        std::ofstream(root.path() / "NotAFolder") << "x";
        const auto blocked = provider(root.path() / "NotAFolder" / "ElevationCache");
        EXPECT_DOUBLE_EQ(blocked->elevationMeters(point), expected);
        // The size is still one byte, so the provider neither replaced the obstacle nor wrote into
        // it.
        EXPECT_EQ(fs::file_size(root.path() / "NotAFolder"), 1u);
    }
    // Nothing was cached, so a new provider asks the server again.
    EXPECT_EQ(server.requestCount(tilePath), 2);
}

// Lowers this process's file size limit (as a full disk would stop a write) for
// the life of the object; writes past it fail with EFBIG instead of a signal.
class FileSizeLimit {
public:
    // The old limit is read first so that the destructor can restore it, and the signal is ignored
    // before the limit drops. In the other order a write in between could end the process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Just the soft limit is lowered. An unprivileged process cannot raise its hard limit
        // again, so changing that one could not be undone.
        const rlimit lowered{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undoes the steps in reverse: the limit is raised again before the signal gets its old
    // handler back.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit when it is destroyed, while the original may still need it
    // lowered.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(FaultInjectionTest, AFullDiskLeavesNoHalfWrittenTile) {
    const auto tileBytes = tileFor(36, -119, 1201);
    server.script(tilePath, tileReply(tileBytes));
    {
        // The raw tile is 2,884,802 bytes, so writing it stops after a small part. The height must
        // still come from the downloaded bytes in memory.
        const FileSizeLimit fullAfter(64 * 1024);
        EXPECT_DOUBLE_EQ(provider(cache)->elevationMeters(point), expectedHeight(tileBytes, point));
    }
    // A partial file left here could be taken for a cached tile later, so the failed write has to
    // be removed, under any name.
    EXPECT_TRUE(filesIn(cache).empty());
    // With room again, the next provider downloads and stores the whole tile.
    EXPECT_DOUBLE_EQ(provider(cache)->elevationMeters(point), expectedHeight(tileBytes, point));
    // The second provider had to ask again, so the failed write was not counted as a stored tile.
    EXPECT_EQ(server.requestCount(tilePath), 2);
    EXPECT_EQ(filesIn(cache), (std::map<std::string, std::uintmax_t>{{"N36W119.hgt", tileBytes.size()}}));
}

}  // namespace
}  // namespace kestrova
