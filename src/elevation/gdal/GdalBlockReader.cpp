#include "elevation/gdal/GdalBlockReader.h"

#include "elevation/gdal/QuietGdal.h"

#include <gdal.h>

#include <stdexcept>
#include <vector>

namespace kestrova {

namespace {

[[noreturn]] void fail(const std::string& what) {
    const std::string message = QuietGdal::lastMessage();
    throw std::runtime_error(message.empty() ? what : what + " (" + message + ")");
}

}  // namespace

GdalBlockReader::OpenFile GdalBlockReader::take(std::uint32_t fileNumber, const TerrainFile& file) {
    {
        const std::lock_guard lock(mutex_);
        for (auto held = idle_.begin(); held != idle_.end(); ++held) {
            if (held->first != fileNumber) continue;
            OpenFile open = std::move(held->second);
            idle_.erase(held);
            return open;
        }
    }
    OpenFile open;
    open.file = GdalDatasets::openRaster(file.path);
    if (!open.file) fail("it does not open any more");
    if (file.warped) {
        open.warped = GdalDatasets::warpedOnto(open.file.get(), file.grid);
        if (!open.warped) fail("it cannot be warped to latitude and longitude");
    }
    return open;
}

void GdalBlockReader::giveBack(std::uint32_t fileNumber, OpenFile open) {
    std::list<std::pair<std::uint32_t, OpenFile>> closing;
    {
        const std::lock_guard lock(mutex_);
        idle_.emplace_front(fileNumber, std::move(open));
        // Closed after the lock is let go.
        while (idle_.size() > idleLimit_) closing.splice(closing.end(), idle_, std::prev(idle_.end()));
    }
}

GdalBlockReader::ReadBlock GdalBlockReader::read(std::uint32_t fileNumber, const TerrainFile& file,
                                                 const BlockRect& rect) {
    const QuietGdal quiet;
    OpenFile open = take(fileNumber, file);
    std::vector<float> heights(static_cast<std::size_t>(rect.rows * rect.columns));
    GDALRasterBandH band = GDALGetRasterBand(open.posts(), 1);
    if (band == nullptr ||
        GDALRasterIO(band, GF_Read, static_cast<int>(rect.firstColumn), static_cast<int>(rect.firstRow),
                     static_cast<int>(rect.columns), static_cast<int>(rect.rows), heights.data(),
                     static_cast<int>(rect.columns), static_cast<int>(rect.rows), GDT_Float32, 0, 0) != CE_None) {
        fail("its data cannot be read");
    }
    giveBack(fileNumber, std::move(open));
    const std::int64_t outsideGround = valuesToMeters(file, heights);
    return {HeightBlock(rect, std::move(heights)), outsideGround};
}

}  // namespace kestrova
