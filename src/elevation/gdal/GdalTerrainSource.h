#pragma once

#include "elevation/HeightBlockCache.h"
#include "elevation/PostSpacing.h"
#include "elevation/TerrainSource.h"
#include "elevation/gdal/GdalBlockReader.h"
#include "elevation/gdal/TerrainFolderIndex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace kestrova {

// Heights from the elevation models of the user's terrain folders, through GDAL.
// The folders are looked through once, by the first caller that needs them
// (later callers wait for that index); a lookup then asks only the files whose
// footprint meets its 1° cell, in folder order, and the first with data there
// answers, interpolated bilinearly between its posts as SRTM's tiles are. A file's
// posts are read in blocks, once each, and the most recently used blocks stay in
// memory up to a byte budget; a lookup among blocks in memory calls no GDAL. A
// block that cannot be read sets its file aside with a warning, and lookups pass
// over it from then on. A file's heights that no ground has are holes, and one
// warning a file counts them. GDAL's own block cache is bounded to gdalCacheBytes.
// Threads: thread-safe, a monitor: blocks in memory are read by any number of
// threads at once under a shared lock; a block is read from its file by the first
// caller that needs it, without any lock held, while later callers for it wait,
// each for as long as its stop allows.
class GdalTerrainSource final : public TerrainSource {
public:
    static constexpr std::int64_t gdalCacheBytes = std::int64_t{64} << 20;

    explicit GdalTerrainSource(std::vector<std::filesystem::path> folders,
                               std::size_t memoryBudgetBytes = HeightBlockCache::defaultBudgetBytes);
    GdalTerrainSource(const GdalTerrainSource&) = delete;
    GdalTerrainSource& operator=(const GdalTerrainSource&) = delete;
    ~GdalTerrainSource() override;

    std::optional<double> heightAt(const GeoCoordinate& at, const std::stop_token& stop) override;
    // The index's warnings (once it is made), a line for each file whose blocks read
    // so far held heights no ground has, e.g. "Terrain file /data/dem.tif: 4012
    // heights outside -500 to 9000 m read as holes", and those of files set aside.
    std::vector<std::string> warnings() const override;

    // The north-south spacing of the posts of the file that has data at `at`, and
    // that file, or none when no file has. Throws CoverageCancelled once `stop` is
    // requested while the index is made or awaited, or a block read is awaited.
    std::optional<TerrainPostSpacing> postSpacing(const GeoCoordinate& at, const std::stop_token& stop);

    // The folders' index, made on the calling thread by the first caller (later
    // callers wait for it). Throws CoverageCancelled once `stop` is requested
    // while it is made or awaited; it is then made by the next caller.
    const TerrainFolderIndex& index(const std::stop_token& stop = {});

    const std::vector<std::filesystem::path>& folders() const noexcept { return folders_; }

private:
    struct Answer {
        double meters;
        std::uint32_t file;
    };
    struct BlockLoad;
    using Block = std::shared_ptr<const HeightBlock>;

    std::optional<Answer> answer(const GeoCoordinate& at, const std::stop_token& stop);
    // The height at `place` from posts in more than one block, each from memory or
    // read; none when a post that weighs in is a hole or its file cannot be read.
    std::optional<double> acrossBlocks(std::uint32_t number, const TerrainFile& file, const GridPlace& place,
                                       const std::stop_token& stop);
    // The block of `key`: from memory, or read here when nobody reads it yet, or
    // awaited; null when the file cannot be read.
    Block loadOrAwait(const HeightBlockCache::Key& key, const TerrainFile& file, const std::stop_token& stop);
    void setAside(std::uint32_t number, const TerrainFile& file, const std::string& reason);
    void countOutsideGround(const HeightBlockCache::Key& key, std::int64_t posts);

    const std::vector<std::filesystem::path> folders_;

    // The index, made once: indexMutex_ guards its making and ready_ publishes it
    // (with the flags of the files set aside) to lookups that take no lock.
    std::mutex indexMutex_;
    std::condition_variable_any indexChanged_;
    bool indexing_ = false;
    std::unique_ptr<const TerrainFolderIndex> index_;
    std::unique_ptr<std::atomic<bool>[]> setAside_;
    std::atomic<const TerrainFolderIndex*> ready_{nullptr};

    GdalBlockReader reader_;
    std::shared_mutex mutex_;  // the blocks: lookups share it, changes hold it alone
    HeightBlockCache blocks_;
    std::unordered_map<HeightBlockCache::Key, std::shared_ptr<BlockLoad>, HeightBlockCache::KeyHash> loads_;

    mutable std::mutex warningsMutex_;
    std::vector<std::string> readWarnings_;
    // Posts outside the heights ground can have, by block read.
    std::unordered_map<HeightBlockCache::Key, std::int64_t, HeightBlockCache::KeyHash> outsideGround_;
};

}  // namespace kestrova
