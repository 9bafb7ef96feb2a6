#include "elevation/SRTMElevationProvider.h"

#include "elevation/DefaultCacheDirectory.h"
#include "elevation/ElevationError.h"
#include "elevation/GzipDecoder.h"
#include "elevation/TileCacheFiles.h"

#include <cmath>
#include <stdexcept>
#include <system_error>

namespace kestrova {

std::string defaultTileServerURL() { return KESTROVA_TILE_SERVER_URL; }

namespace {

std::filesystem::path createdFolder(std::optional<std::filesystem::path> requested) {
    std::filesystem::path folder = requested ? std::move(*requested) : defaultCacheDirectoryForThisUser();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

bool isNotFound(const ElevationError& error) {
    return error.errorCase() == ElevationError::Case::badServerResponse && error.number() == 404;
}

}  // namespace

SRTMElevationProvider::SRTMElevationProvider(std::optional<std::filesystem::path> cacheDirectory,
                                             std::shared_ptr<HttpClient> session, std::string baseURL,
                                             std::size_t memoryBudgetBytes)
    : cacheDirectory_(createdFolder(std::move(cacheDirectory))),
      session_(std::move(session)),
      baseURL_(std::move(baseURL)),
      memoryCache_(memoryBudgetBytes) {}

double SRTMElevationProvider::elevationMeters(const GeoCoordinate& at) {
    constexpr double limit = 1e9;
    if (!(std::abs(at.latitude) <= limit && std::abs(at.longitude) <= limit)) {
        throw std::invalid_argument("elevation asked for a coordinate that is not a finite position");
    }
    const TileCorner corner = SRTMTileNaming::cellOf(at);

    {
        // The common case: a tile in memory, read by any number of threads at once.
        const std::shared_lock lock(mutex_);
        if (const ElevationTile* tile = memoryCache_.find(corner)) {
            return tile->interpolatedElevation(at.latitude, at.longitude);
        }
    }
    Outcome outcome;
    std::shared_future<Outcome> pending;
    std::optional<std::promise<Outcome>> loadHere;
    {
        const std::lock_guard lock(mutex_);
        if (const ElevationTile* tile = memoryCache_.find(corner)) {
            // Four samples, no allocation: cheaper here than copying the tile out,
            // which would make every lookup touch the samples' shared count.
            return tile->interpolatedElevation(at.latitude, at.longitude);
        } else if (knownMissingTiles_.contains(corner)) {
            return 0.0;
        } else if (const auto download = inFlightDownloads_.find(corner); download != inFlightDownloads_.end()) {
            pending = download->second;
        } else {
            // Registered in the same locked section as the checks above, so exactly
            // one caller loads a cell however many ask at once.
            loadHere.emplace();
            inFlightDownloads_.emplace(corner, loadHere->get_future().share());
        }
    }
    // The first caller for a cell loads it on its own thread; later callers wait for
    // the same outcome (value or exception).
    if (loadHere) outcome = load(corner, *loadHere);
    else if (pending.valid()) outcome = pending.get();
    return outcome ? outcome->interpolatedElevation(at.latitude, at.longitude) : 0.0;
}

SRTMElevationProvider::Outcome SRTMElevationProvider::load(const TileCorner& corner, std::promise<Outcome>& promise) {
    // Ends the download (erasing cannot throw, so it goes first) and records its outcome.
    const auto settle = [&](auto&& updateTables) {
        const std::lock_guard lock(mutex_);
        inFlightDownloads_.erase(corner);
        updateTables();
    };
    try {
        const std::string key = SRTMTileNaming::tileKey(corner);
        std::optional<ElevationTile> tile = readCachedTile(key, corner);
        if (!tile) tile = downloadTile(key, corner);
        std::vector<ElevationTile> dropped;
        settle([&] { dropped = memoryCache_.insert(corner, *tile); });
        promise.set_value(tile);
        return tile;
    } catch (const ElevationError& error) {
        if (!isNotFound(error)) {
            settle([] {});
            promise.set_exception(std::current_exception());
            throw;
        }
        settle([&] { knownMissingTiles_.insert(corner); });
        promise.set_value(std::nullopt);
        return std::nullopt;
    } catch (...) {
        settle([] {});
        promise.set_exception(std::current_exception());
        throw;
    }
}

std::optional<ElevationTile> SRTMElevationProvider::readCachedTile(const std::string& key,
                                                                  const TileCorner& corner) const {
    auto file = TileCacheFiles::readIfExists(cacheDirectory_ / (key + ".hgt"));
    if (!file) return std::nullopt;
    const auto byteCount = file->size;
    auto tile = ElevationTile::adoptingRawBigEndianData(corner.lat, corner.lon, std::move(file->storage), byteCount);
    if (!tile) throw ElevationError::unexpectedTileSize(static_cast<std::int64_t>(byteCount));
    return tile;
}

ElevationTile SRTMElevationProvider::downloadTile(const std::string& key, const TileCorner& corner) const {
    HttpResponse response;
    try {
        response = session_->get(SRTMTileNaming::remoteURL(baseURL_, key));
    } catch (const HttpTransportError& error) {
        throw ElevationError::network(error.what());
    }
    if (response.statusCode != 200) throw ElevationError::badServerResponse(response.statusCode);
    const std::vector<std::uint8_t> bytes = GzipDecoder::decompress(response.body, tileSizeHint);
    auto tile = ElevationTile::fromRawBigEndianData(corner.lat, corner.lon, bytes);
    if (!tile) throw ElevationError::unexpectedTileSize(static_cast<std::int64_t>(bytes.size()));
    // Only a valid tile reaches the disk; a failed write just means a later download.
    TileCacheFiles::writeAtomically(cacheDirectory_ / (key + ".hgt"), bytes);
    return *std::move(tile);
}

}  // namespace kestrova
