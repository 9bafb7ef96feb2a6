#pragma once

#include "elevation/ElevationTile.h"
#include "elevation/HttpClient.h"
#include "elevation/SRTMTileNaming.h"
#include "elevation/TileMemoryCache.h"
#include "engine/ElevationProviding.h"

#include <cstdint>
#include <filesystem>
#include <future>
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
// cell; a tile dropped from memory comes back from the disk cache. Thread-safe: a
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
    ElevationReading elevationReading(const GeoCoordinate& at) override;

    // What the provider holds of a cell, never asking the network: a tile from
    // memory or from the disk cache (it then joins the memory cache), or the word
    // that the server has no data for it (sea, 0 m), or nothing when the cell is in
    // neither cache or is being downloaded for another caller and is not on disk.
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
    using Outcome = std::optional<ElevationTile>;

    // A cell being loaded: its outcome for every waiter, and whether the loader
    // may download it (otherwise it only reads the disk cache).
    struct Loading {
        std::shared_future<Outcome> outcome;
        bool mayDownload = true;
    };
    // Thrown to the waiters of a disk-only load that found no file.
    struct NotInDiskCache {};

    static void requireFinite(const GeoCoordinate& at);
    // Reads the cell from disk or (when `mayDownload`) downloads it, records the
    // outcome in the tables and hands it to every waiter through `promise`.
    Outcome load(const TileCorner& corner, std::promise<Outcome>& promise, bool mayDownload);
    bool isOnDisk(const TileCorner& corner) const;
    std::optional<ElevationTile> readCachedTile(const std::string& key, const TileCorner& corner) const;
    ElevationTile downloadTile(const std::string& key, const TileCorner& corner) const;

    const std::filesystem::path cacheDirectory_;
    const std::shared_ptr<HttpClient> session_;
    const std::string baseURL_;

    std::shared_mutex mutex_;  // memory lookups share it; everything else holds it alone
    TileMemoryCache memoryCache_;
    std::unordered_set<TileCorner> knownMissingTiles_;
    std::unordered_map<TileCorner, Loading> inFlightDownloads_;
};

}  // namespace kestrova
