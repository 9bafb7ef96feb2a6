#include "elevation/TerrainRecorder.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrova {

ElevationReading TerrainRecorder::readingUnlessStopped(const GeoCoordinate& at, const std::stop_token& stop) {
    const ElevationReading reading = source_->readingUnlessStopped(at, stop);
    if (std::abs(at.latitude) <= 90.0 && std::abs(at.longitude) <= 360.0) {
        cells_.insert(SRTMTileNaming::cellOf(at), reading.cellWithoutData);
    }
    if (reading.onVoid) voidSamples_.fetch_add(1, std::memory_order_relaxed);
    return reading;
}

template <typename PointAt>
void TerrainRecorder::record(std::size_t count, const PointAt& pointAt, std::span<const ElevationReading> readings) {
    std::optional<SRTMTileNaming::TileCorner> previous;
    std::int64_t voids = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const GeoCoordinate at = pointAt(i);
        if (std::abs(at.latitude) <= 90.0 && std::abs(at.longitude) <= 360.0) {
            // A run of points in one cell is told once.
            const SRTMTileNaming::TileCorner cell = SRTMTileNaming::cellOf(at);
            if (cell != previous || readings[i].cellWithoutData) cells_.insert(cell, readings[i].cellWithoutData);
            previous = cell;
        }
        if (readings[i].onVoid) ++voids;
    }
    if (voids > 0) voidSamples_.fetch_add(voids, std::memory_order_relaxed);
}

void TerrainRecorder::readingsAlongParallel(double latitude, std::span<const double> longitudes,
                                            std::span<ElevationReading> readings, const std::stop_token& stop) {
    source_->readingsAlongParallel(latitude, longitudes, readings, stop);
    record(
        std::min(longitudes.size(), readings.size()),
        [&](std::size_t i) { return GeoCoordinate{latitude, longitudes[i]}; }, readings);
}

void TerrainRecorder::readingsAt(std::span<const GeoCoordinate> points, std::span<ElevationReading> readings,
                                 const std::stop_token& stop) {
    source_->readingsAt(points, readings, stop);
    record(std::min(points.size(), readings.size()), [&](std::size_t i) { return points[i]; }, readings);
}

TerrainAccount TerrainRecorder::account() const {
    TerrainAccount account;
    const std::vector<ConcurrentCellSet::Entry> cells = cells_.entries();
    account.cellCount = cells.size();
    for (const ConcurrentCellSet::Entry& entry : cells) {
        if (!entry.marked) continue;
        (SRTMTileNaming::isWithinSRTMReach(entry.cell) ? account.cellsWithoutData : account.cellsBeyondSRTM)
            .push_back(SRTMTileNaming::tileKey(entry.cell));
    }
    std::sort(account.cellsWithoutData.begin(), account.cellsWithoutData.end());
    std::sort(account.cellsBeyondSRTM.begin(), account.cellsBeyondSRTM.end());
    account.voidSampleCount = voidSamples_.load(std::memory_order_relaxed);
    account.sourceWarnings = source_->sourceWarnings();
    return account;
}

}  // namespace kestrova
