#include "elevation/gdal/GdalTerrainSource.h"

#include "base/TextFormat.h"
#include "elevation/gdal/QuietGdal.h"
#include "engine/CoverageCancelled.h"

#include <gdal.h>

#include <algorithm>
#include <array>
#include <map>

namespace kestrova {

// One block being read by the first caller that needed it, awaited by the others.
struct GdalTerrainSource::BlockLoad {
    std::mutex mutex;
    std::condition_variable_any ended;
    bool done = false;
    Block block;

    void finish(Block read) {
        {
            const std::lock_guard lock(mutex);
            block = std::move(read);
            done = true;
        }
        ended.notify_all();
    }
    Block wait(const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        if (!ended.wait(lock, stop, [this] { return done; })) throw CoverageCancelled{};
        return block;
    }
};

GdalTerrainSource::GdalTerrainSource(std::vector<std::filesystem::path> folders, std::size_t memoryBudgetBytes)
    : folders_(std::move(folders)), blocks_(memoryBudgetBytes) {
    // GDAL's drivers and its cache bound, settings of the whole process: made on
    // this thread, before the lookups' threads use GDAL.
    const QuietGdal registered;
    if (GDALGetCacheMax64() != gdalCacheBytes) GDALSetCacheMax64(gdalCacheBytes);
}

GdalTerrainSource::~GdalTerrainSource() = default;

const TerrainFolderIndex& GdalTerrainSource::index(const std::stop_token& stop) {
    if (const TerrainFolderIndex* ready = ready_.load(std::memory_order_acquire)) return *ready;
    std::unique_lock lock(indexMutex_);
    while (!index_ && indexing_) {
        // Another caller makes it; if it is stopped first, this caller takes over.
        if (!indexChanged_.wait(lock, stop, [this] { return index_ || !indexing_; })) throw CoverageCancelled{};
    }
    if (index_) return *index_;
    indexing_ = true;
    lock.unlock();
    std::unique_ptr<const TerrainFolderIndex> made;
    try {
        made = std::make_unique<const TerrainFolderIndex>(indexTerrainFolders(folders_, stop));
    } catch (...) {
        lock.lock();
        indexing_ = false;
        lock.unlock();
        indexChanged_.notify_all();
        throw;
    }
    auto flags = std::make_unique<std::atomic<bool>[]>(made->files.size());
    lock.lock();
    setAside_ = std::move(flags);
    index_ = std::move(made);
    indexing_ = false;
    ready_.store(index_.get(), std::memory_order_release);
    lock.unlock();
    indexChanged_.notify_all();
    return *ready_.load(std::memory_order_acquire);
}

std::optional<double> GdalTerrainSource::heightAt(const GeoCoordinate& at, const std::stop_token& stop) {
    if (const std::optional<Answer> found = answer(at, stop)) return found->meters;
    return std::nullopt;
}

std::optional<TerrainPostSpacing> GdalTerrainSource::postSpacing(const GeoCoordinate& at, const std::stop_token& stop) {
    if (const std::optional<Answer> found = answer(at, stop)) {
        const TerrainFile& file = index(stop).files[found->file];
        return TerrainPostSpacing{file.grid.latitudeStep * 3600.0, file.path};
    }
    return std::nullopt;
}

std::optional<GdalTerrainSource::Answer> GdalTerrainSource::answer(const GeoCoordinate& at,
                                                                   const std::stop_token& stop) {
    const TerrainFolderIndex& folders = index(stop);
    for (const std::uint32_t number : folders.footprints.filesAround(at)) {
        if (setAside_[number].load(std::memory_order_relaxed)) continue;
        const TerrainFile& file = folders.files[number];
        const std::optional<GridPlace> place = placeInGrid(file.grid, at);
        if (!place) continue;
        if (!GridBlocks::postsInOneBlock(*place)) {
            if (const std::optional<double> meters = acrossBlocks(number, file, *place, stop)) {
                return Answer{*meters, number};
            }
            continue;
        }
        const HeightBlockCache::Key key{number, GridBlocks::blockNumber(file.grid, *place)};
        {
            // The common case: a block in memory, read by any number of threads at once.
            const std::shared_lock lock(mutex_);
            if (const HeightBlock* block = blocks_.find(key)) {
                if (const std::optional<double> meters = block->interpolated(*place)) return Answer{*meters, number};
                continue;
            }
        }
        if (const Block block = loadOrAwait(key, file, stop)) {
            if (const std::optional<double> meters = block->interpolated(*place)) return Answer{*meters, number};
        }
    }
    return std::nullopt;
}

std::optional<double> GdalTerrainSource::acrossBlocks(std::uint32_t number, const TerrainFile& file,
                                                      const GridPlace& place, const std::stop_token& stop) {
    const std::int64_t rows[] = {place.row, std::min(place.row + 1, file.grid.rows - 1)};
    const std::int64_t columns[] = {place.column, std::min(place.column + 1, file.grid.columns - 1)};
    const double rowWeights[] = {1.0 - place.rowFraction, place.rowFraction};
    const double columnWeights[] = {1.0 - place.columnFraction, place.columnFraction};
    std::array<float, 4> posts{};
    for (std::size_t i = 0; i < posts.size(); ++i) {
        if (!(rowWeights[i / 2] * columnWeights[i % 2] > 0.0)) continue;
        const std::int64_t row = rows[i / 2];
        const std::int64_t column = columns[i % 2];
        const HeightBlockCache::Key key{number, GridBlocks::blockOf(file.grid, row, column)};
        Block block;
        {
            const std::shared_lock lock(mutex_);
            block = blocks_.shared(key);
        }
        if (!block) block = loadOrAwait(key, file, stop);
        if (!block) return std::nullopt;
        posts[i] = block->post(row, column);
    }
    return bilinearHeight(place, posts);
}

GdalTerrainSource::Block GdalTerrainSource::loadOrAwait(const HeightBlockCache::Key& key, const TerrainFile& file,
                                                        const std::stop_token& stop) {
    std::shared_ptr<BlockLoad> load;
    bool readHere = false;
    {
        const std::lock_guard lock(mutex_);
        if (Block held = blocks_.shared(key)) return held;
        auto [entry, added] = loads_.try_emplace(key);
        if (added) entry->second = std::make_shared<BlockLoad>();
        load = entry->second;
        readHere = added;
    }
    if (!readHere) return load->wait(stop);
    Block block;
    try {
        const BlockRect rect = GridBlocks::rect(file.grid, key.block);
        GdalBlockReader::ReadBlock read = reader_.read(key.file, file, rect);
        if (read.outsideGround > 0) countOutsideGround(key, read.outsideGround);
        block = std::make_shared<const HeightBlock>(std::move(read.heights));
    } catch (const std::exception& error) {
        setAside(key.file, file, error.what());
    } catch (...) {
        setAside(key.file, file, "its data cannot be read");
    }
    std::vector<Block> dropped;  // let go after the lock
    {
        const std::lock_guard lock(mutex_);
        loads_.erase(key);
        if (block) dropped = blocks_.insert(key, block);
    }
    load->finish(block);
    return block;
}

void GdalTerrainSource::setAside(std::uint32_t number, const TerrainFile& file, const std::string& reason) {
    if (setAside_[number].exchange(true)) return;
    const std::lock_guard lock(warningsMutex_);
    readWarnings_.push_back("Terrain file skipped: " + file.path.string() + ": " + reason);
}

void GdalTerrainSource::countOutsideGround(const HeightBlockCache::Key& key, std::int64_t posts) {
    // By block: a block read again, after it left memory, is not counted twice.
    const std::lock_guard lock(warningsMutex_);
    outsideGround_[key] = posts;
}

std::vector<std::string> GdalTerrainSource::warnings() const {
    std::vector<std::string> all;
    const TerrainFolderIndex* ready = ready_.load(std::memory_order_acquire);
    if (ready) all = ready->warnings;
    const std::lock_guard lock(warningsMutex_);
    std::map<std::uint32_t, std::int64_t> byFile;
    for (const auto& [key, posts] : outsideGround_) byFile[key.file] += posts;
    for (const auto& [number, posts] : byFile) {
        all.push_back("Terrain file " + ready->files[number].path.string() + ": " + std::to_string(posts) +
                      " heights outside " + TextFormat::fixed(lowestGroundMeters, 0) + " to " +
                      TextFormat::fixed(highestGroundMeters, 0) + " m read as holes");
    }
    all.insert(all.end(), readWarnings_.begin(), readWarnings_.end());
    return all;
}

}  // namespace kestrova
