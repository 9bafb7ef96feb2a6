#include "elevation/SRTMElevationProvider.h"

#include "elevation/DefaultCacheDirectory.h"
#include "elevation/ElevationError.h"
#include "elevation/GzipDecoder.h"
#include "elevation/TileCacheFiles.h"
#include "engine/CoverageCancelled.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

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

namespace {

ElevationReading readingFrom(const ElevationTile& tile, const GeoCoordinate& at) {
    return {tile.interpolatedElevation(at.latitude, at.longitude), false,
            tile.leansOnVoid(at.latitude, at.longitude)};
}

constexpr ElevationReading missingCellReading{0.0, true, false};

}  // namespace

void SRTMElevationProvider::requireFinite(const GeoCoordinate& at) {
    constexpr double limit = 1e9;
    if (!(std::abs(at.latitude) <= limit && std::abs(at.longitude) <= limit)) {
        throw std::invalid_argument("elevation asked for a coordinate that is not a finite position");
    }
}

double SRTMElevationProvider::elevationMeters(const GeoCoordinate& at) { return elevationReading(at).meters; }

ElevationReading SRTMElevationProvider::readingUnlessStopped(const GeoCoordinate& at, const std::stop_token& stop) {
    requireFinite(at);
    const TileCorner corner = SRTMTileNaming::cellOf(at);
    // Beyond SRTM's reach only a tile already on disk is read; none is downloaded.
    const bool reachable = SRTMTileNaming::isWithinSRTMReach(corner);

    {
        // The common case: a tile in memory, read by any number of threads at once.
        const std::shared_lock lock(mutex_);
        if (const ElevationTile* tile = memoryCache_.find(corner)) return readingFrom(*tile, at);
    }
    while (true) {
        {
            const std::lock_guard lock(mutex_);
            if (const ElevationTile* tile = memoryCache_.find(corner)) {
                // Four samples, no allocation: cheaper here than copying the tile out,
                // which would make every lookup touch the samples' shared count.
                return readingFrom(*tile, at);
            }
            if (knownMissingTiles_.contains(corner)) return missingCellReading;
        }
        try {
            const Outcome outcome = loadOrAwait(corner, reachable, stop);
            return outcome ? readingFrom(*outcome, at) : missingCellReading;
        } catch (const CellLoad::Released&) {
            // A disk-only load found no file, or a download was abandoned by its
            // waiters before this caller joined: ask again, now with a download,
            // unless the cell is one SRTM cannot have.
            if (!reachable) {
                const std::lock_guard lock(mutex_);
                knownMissingTiles_.insert(corner);
                return missingCellReading;
            }
        }
    }
}

template <typename PointAt>
void SRTMElevationProvider::readingsInCellRuns(std::size_t count, const PointAt& pointAt,
                                               std::span<ElevationReading> readings, const std::stop_token& stop) {
    std::size_t i = 0;
    while (i < count) {
        const GeoCoordinate first = pointAt(i);
        // The first point of a cell loads it when need be, as any reading does.
        readings[i] = readingUnlessStopped(first, stop);
        const TileCorner corner = SRTMTileNaming::cellOf(first);
        std::optional<ElevationTile> tile;
        {
            const std::shared_lock lock(mutex_);
            if (const ElevationTile* held = memoryCache_.find(corner)) tile = *held;
        }
        for (++i; i < count; ++i) {
            const GeoCoordinate at = pointAt(i);
            requireFinite(at);
            if (!(SRTMTileNaming::cellOf(at) == corner)) break;
            // Sea, or a tile that has left memory since: one reading at a time.
            readings[i] = tile ? readingFrom(*tile, at) : readingUnlessStopped(at, stop);
        }
    }
}

void SRTMElevationProvider::readingsAlongParallel(double latitude, std::span<const double> longitudes,
                                                  std::span<ElevationReading> readings, const std::stop_token& stop) {
    readingsInCellRuns(
        std::min(longitudes.size(), readings.size()),
        [&](std::size_t i) { return GeoCoordinate{latitude, longitudes[i]}; }, readings, stop);
}

void SRTMElevationProvider::readingsAt(std::span<const GeoCoordinate> points, std::span<ElevationReading> readings,
                                       const std::stop_token& stop) {
    readingsInCellRuns(
        std::min(points.size(), readings.size()), [&](std::size_t i) { return points[i]; }, readings, stop);
}

SRTMElevationProvider::Attachment SRTMElevationProvider::attachLocked(const TileCorner& corner, bool mayDownload) {
    if (const auto loading = inFlightDownloads_.find(corner); loading != inFlightDownloads_.end()) {
        return {loading->second, false};
    }
    // Registered in the same locked section as the caller's checks, so exactly one
    // caller loads a cell however many ask at once.
    auto cell = std::make_shared<CellLoad>(mayDownload);
    inFlightDownloads_.emplace(corner, cell);
    return {std::move(cell), true};
}

SRTMElevationProvider::Outcome SRTMElevationProvider::loadOrAwait(const TileCorner& corner, bool mayDownload,
                                                                  const std::stop_token& stop) {
    Attachment attachment;
    {
        const std::lock_guard lock(mutex_);
        attachment = attachLocked(corner, mayDownload);
    }
    return loadOrAwait(corner, attachment, stop);
}

SRTMElevationProvider::Outcome SRTMElevationProvider::loadOrAwait(const TileCorner& corner,
                                                                  const Attachment& attachment,
                                                                  const std::stop_token& stop) {
    // The first caller for a cell loads it on its own thread; later callers wait for
    // the same ending (outcome or exception), each for as long as its stop allows.
    const CellLoad::Interest interest(*attachment.cell, stop);
    return attachment.loadsHere ? load(corner, *attachment.cell) : attachment.cell->wait(stop);
}

SRTMElevationProvider::HeldCell SRTMElevationProvider::heldCell(const TileCorner& corner) {
    const auto held = [](const Outcome& outcome) {
        return outcome ? HeldCell{HeldCell::Kind::tile, outcome} : HeldCell{HeldCell::Kind::sea, std::nullopt};
    };
    {
        const std::shared_lock lock(mutex_);
        if (const ElevationTile* tile = memoryCache_.find(corner)) return held(*tile);
    }
    // Waiting on another caller's load is quick when it reads the disk; a download
    // is not waited for. A load is joined in the same locked step that finds it: a
    // download registered between a look and a join would otherwise be awaited
    // whole by a caller that cannot stop, and could not be abandoned meanwhile. The
    // disk is looked at without the lock (no I/O under it), and only for a download.
    std::optional<bool> onDisk;
    Attachment attachment;
    while (!attachment.cell) {
        {
            const std::lock_guard lock(mutex_);
            if (const ElevationTile* tile = memoryCache_.find(corner)) return held(*tile);
            // Beyond SRTM's reach a missing cell is unknown ground, not sea.
            if (knownMissingTiles_.contains(corner)) {
                return SRTMTileNaming::isWithinSRTMReach(corner) ? held(std::nullopt) : HeldCell{};
            }
            const auto loading = inFlightDownloads_.find(corner);
            const bool downloading = loading != inFlightDownloads_.end() && loading->second->mayDownload();
            if (downloading && onDisk == false) return {};
            if (!downloading || onDisk == true) attachment = attachLocked(corner, false);
        }
        if (!attachment.cell) onDisk = isOnDisk(corner);
    }
    try {
        return held(loadOrAwait(corner, attachment, {}));
    } catch (const CellLoad::Released&) {
        return {};
    }
}

bool SRTMElevationProvider::isOnDisk(const TileCorner& corner) const {
    std::error_code ignored;
    return std::filesystem::exists(cacheDirectory_ / (SRTMTileNaming::tileKey(corner) + ".hgt"), ignored);
}

SRTMElevationProvider::Outcome SRTMElevationProvider::load(const TileCorner& corner, CellLoad& cell) {
    // Ends the load (erasing cannot throw, so it goes first) and records its outcome.
    const auto settle = [&](auto&& updateTables) {
        const std::lock_guard lock(mutex_);
        inFlightDownloads_.erase(corner);
        updateTables();
    };
    try {
        const std::string key = SRTMTileNaming::tileKey(corner);
        // A wrong-sized file is dropped only where the cell is downloaded again.
        std::optional<ElevationTile> tile = readCachedTile(key, corner, cell.mayDownload());
        if (!tile && !cell.mayDownload()) {
            settle([] {});
            cell.release();
            throw CellLoad::Released{};
        }
        if (!tile) tile = downloadTile(key, corner, cell.transferStop());
        std::vector<ElevationTile> dropped;
        settle([&] { dropped = memoryCache_.insert(corner, *tile); });
        cell.finish(tile);
        return tile;
    } catch (const CellLoad::Released&) {
        throw;
    } catch (const HttpCancelled&) {
        // Every caller that wanted the cell has stopped, this one included.
        settle([] {});
        cell.release();
        throw CoverageCancelled{};
    } catch (const ElevationError& error) {
        if (!isNotFound(error)) {
            settle([] {});
            cell.fail(std::current_exception());
            throw;
        }
        settle([&] { knownMissingTiles_.insert(corner); });
        cell.finish(std::nullopt);
        return std::nullopt;
    } catch (...) {
        settle([] {});
        cell.fail(std::current_exception());
        throw;
    }
}

std::optional<ElevationTile> SRTMElevationProvider::readCachedTile(const std::string& key, const TileCorner& corner,
                                                                  bool dropWrongSize) const {
    const std::filesystem::path path = cacheDirectory_ / (key + ".hgt");
    // Copied, not mapped: another program truncating or rewriting the file in place
    // would make a mapping's pages fault and kill the process.
    // A file past the largest tile a download may inflate to is no tile either.
    auto file = TileCacheFiles::copyIfExists(path, 8 * static_cast<std::size_t>(tileSizeHint));
    if (!file) return std::nullopt;
    auto tile = ElevationTile::sharingRawBigEndianData(corner.lat, corner.lon, file->memory, file->bytes());
    if (tile) return tile;
    if (!dropWrongSize) throw ElevationError::unexpectedTileSize(static_cast<std::int64_t>(file->fileSize));
    // Cut short or not a tile: kept, it would fail every later run. Should the
    // removal fail, the download's rename replaces the file all the same.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return std::nullopt;
}

ElevationTile SRTMElevationProvider::downloadTile(const std::string& key, const TileCorner& corner,
                                                  const std::stop_token& stop) const {
    HttpResponse response;
    try {
        response = session_->get(SRTMTileNaming::remoteURL(baseURL_, key), stop);
    } catch (const HttpCancelled&) {
        throw;
    } catch (const HttpTransportError& error) {
        throw ElevationError::network(error.what());
    }
    if (response.statusCode != 200) throw ElevationError::badServerResponse(response.statusCode);
    // The tile reads the inflated bytes where they are: a 26 MB tile is not copied.
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        GzipDecoder::decompress(response.body, tileSizeHint));
    auto tile = ElevationTile::sharingRawBigEndianData(corner.lat, corner.lon, bytes, *bytes);
    if (!tile) throw ElevationError::unexpectedTileSize(static_cast<std::int64_t>(bytes->size()));
    // Only a valid tile reaches the disk; a failed write just means a later download.
    TileCacheFiles::writeAtomically(cacheDirectory_ / (key + ".hgt"), *bytes);
    return *std::move(tile);
}

}  // namespace kestrova
