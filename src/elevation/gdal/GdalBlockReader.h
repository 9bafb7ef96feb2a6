#pragma once

#include "elevation/HeightBlock.h"
#include "elevation/gdal/GdalDatasets.h"
#include "elevation/gdal/TerrainFile.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <utility>

namespace kestrova {

// Reads blocks of heights from terrain files with GDAL. A file is opened (and
// warped to latitude and longitude when it needs it) for a read and kept open
// afterwards for the next, up to `idleLimit` idle files, the least recently used
// closed first. Threads: thread-safe; a monitor over the idle files whose lock is
// never held while GDAL opens, reads or closes (each read has its file to itself).
class GdalBlockReader {
public:
    explicit GdalBlockReader(std::size_t idleLimit = 8) : idleLimit_(idleLimit) {}
    GdalBlockReader(const GdalBlockReader&) = delete;
    GdalBlockReader& operator=(const GdalBlockReader&) = delete;

    // A block as read: its heights, and how many of its posts lay outside the
    // heights ground can have (holes now).
    struct ReadBlock {
        HeightBlock heights;
        std::int64_t outsideGround = 0;
    };

    // The heights of `rect` of `file` (known as `fileNumber`) in metres, NaN for its
    // holes (valuesToMeters); throws std::runtime_error, with GDAL's message, when
    // the file cannot be opened or read.
    ReadBlock read(std::uint32_t fileNumber, const TerrainFile& file, const BlockRect& rect);

private:
    using OpenFile = GdalDatasets::OpenTerrainFile;

    OpenFile take(std::uint32_t fileNumber, const TerrainFile& file);
    void giveBack(std::uint32_t fileNumber, OpenFile open);

    const std::size_t idleLimit_;
    std::mutex mutex_;
    std::list<std::pair<std::uint32_t, OpenFile>> idle_;  // most recently used first
};

}  // namespace kestrova
