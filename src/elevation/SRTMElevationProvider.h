#pragma once

#include "elevation/CellLoad.h"
#include "elevation/ElevationTile.h"
#include "elevation/HttpClient.h"
#include "elevation/SRTMTileNaming.h"
#include "elevation/TileMemoryCache.h"
#include "engine/ElevationProviding.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kestrova {

// The tile server base URL this build was configured with.
std::string defaultTileServerURL();

// Heights from 1° × 1° SRTM tiles: from the most recently used tiles in memory (up
// to a byte budget), from the cells known to be sea (404 from the server, height 0),
// from the disk cache, or downloaded once (gzip) however many callers wait for the
// cell; a tile dropped from memory comes back from the disk cache, and a cached
// file of the wrong size is dropped and downloaded again (once). A cell SRTM
// cannot have (north of 60° N, south of 56° S) is read from the disk cache when a
// tile is there, and is otherwise missing (0 m) without asking the server. A caller's stop
// ends its wait at once, and a download every waiting caller has given up on is
// abandoned (nothing of it reaches the disk). Thread-safe: a
// monitor whose lock guards the three tables and, for a tile in memory, the
// four-sample interpolation; it is never held during network I/O, disk access or
// decoding. Tiles pass between threads by value (copies share their samples).
class SRTMElevationProvider final : public ElevationProviding {
public:
    // The size of a 3601 × 3601 tile, the decompression size hint.
    static constexpr std::int64_t tileSizeHint = 25'934'402;

    // No folder: defaultCacheDirectoryForThisUser(). The folder is created if
    // missing; failing to create it is ignored (tiles then come from the network).
    // `baseURL` must be http(s) and end in "/" (checked where the setting is read).
    // `memoryBudgetBytes` bounds the samples of the tiles kept in memory.
    SRTMElevationProvider(std::optional<std::filesystem::path> cacheDirectory, std::shared_ptr<HttpClient> session,
                          std::string baseURL = defaultTileServerURL(),
                          std::size_t memoryBudgetBytes = TileMemoryCache::defaultBudgetBytes);

    SRTMElevationProvider(const SRTMElevationProvider&) = delete;
    SRTMElevationProvider& operator=(const SRTMElevationProvider&) = delete;

    // Throws ElevationError, or std::system_error when a cache file cannot be read,
    // or std::invalid_argument for a non-finite coordinate.
    double elevationMeters(const GeoCoordinate& at) override;
    // The same, telling whether the cell was missing on the server (404, read as
    // 0 m) and whether the height leans on void samples.
    ElevationReading elevationReading(const GeoCoordinate& at) override { return readingUnlessStopped(at, {}); }
    // The same for a caller that may stop: throws CoverageCancelled once `stop` is
    // requested while the cell is still loading.
    ElevationReading readingUnlessStopped(const GeoCoordinate& at, const std::stop_token& stop) override;
    // The same along a parallel: each cell's tile is taken once per run of
    // longitudes in it and read without the lock.
    void readingsAlongParallel(double latitude, std::span<const double> longitudes,
                               std::span<ElevationReading> readings, const std::stop_token& stop) override;
    // The same for any points, each cell's tile taken once per run of points in
    // it: the samples of one path take the lock a few times, not once each.
    void readingsAt(std::span<const GeoCoordinate> points, std::span<ElevationReading> readings,
                    const std::stop_token& stop) override;

    // What the provider holds of a cell, never asking the network: a tile from
    // memory or from the disk cache (it then joins the memory cache), or the word
    // that the server has no data for it (sea, 0 m), or nothing when the cell is in
    // neither cache, is being downloaded for another caller and is not on disk, or
    // lies beyond SRTM's reach without a tile on disk.
    // Throws as elevationMeters does for a cache file that cannot be read or decoded.
    struct HeldCell {
        enum class Kind { absent, sea, tile };
        Kind kind = Kind::absent;
        std::optional<ElevationTile> tile;  // with Kind::tile
    };
    HeldCell heldCell(const SRTMTileNaming::TileCorner& corner);

    const std::filesystem::path& cacheDirectory() const noexcept { return cacheDirectory_; }

private:
    using TileCorner = SRTMTileNaming::TileCorner;
    // A loaded tile (sharing its samples with the memory cache's copy), or none for sea.
    using Outcome = CellLoad::Outcome;

    // A caller's part in a cell's load: the load, and whether this caller runs it.
    struct Attachment {
        std::shared_ptr<CellLoad> cell;
        bool loadsHere = false;
    };

    static void requireFinite(const GeoCoordinate& at);
    // The readings of points 0 … count - 1 (`pointAt(i)` gives each), each run of
    // points in one cell read from one copy of its tile.
    template <typename PointAt>
    void readingsInCellRuns(std::size_t count, const PointAt& pointAt, std::span<ElevationReading> readings,
                            const std::stop_token& stop);
    // The cell's load in flight, or a new one registered for this caller to run.
    // Call with mutex_ held.
    Attachment attachLocked(const TileCorner& corner, bool mayDownload);
    // The cell's outcome: loaded here when nobody is loading it yet, else awaited.
    // Throws CellLoad::Released when the cell must be asked for again.
    Outcome loadOrAwait(const TileCorner& corner, bool mayDownload, const std::stop_token& stop);
    // The same for a load already attached to.
    Outcome loadOrAwait(const TileCorner& corner, const Attachment& attachment, const std::stop_token& stop);
    // Reads the cell from disk or (when the load may) downloads it, records the
    // outcome in the tables and hands it to every waiter of `cell`.
    Outcome load(const TileCorner& corner, CellLoad& cell);
    bool isOnDisk(const TileCorner& corner) const;
    // The cached tile, or none when there is no file. A file of the wrong size
    // throws ElevationError, or with `dropWrongSize` is removed and reads as none.
    std::optional<ElevationTile> readCachedTile(const std::string& key, const TileCorner& corner,
                                                bool dropWrongSize) const;
    ElevationTile downloadTile(const std::string& key, const TileCorner& corner, const std::stop_token& stop) const;

    const std::filesystem::path cacheDirectory_;
    const std::shared_ptr<HttpClient> session_;
    const std::string baseURL_;

    std::shared_mutex mutex_;  // memory lookups share it; everything else holds it alone
    TileMemoryCache memoryCache_;
    std::unordered_set<TileCorner> knownMissingTiles_;
    std::unordered_map<TileCorner, std::shared_ptr<CellLoad>> inFlightDownloads_;
};

}  // namespace kestrova
