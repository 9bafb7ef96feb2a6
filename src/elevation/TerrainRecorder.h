#pragma once

#include "elevation/ConcurrentCellSet.h"
#include "elevation/TerrainAccount.h"
#include "engine/ElevationProviding.h"

#include <atomic>
#include <memory>

namespace kestrova {

// Passes heights through from a source and keeps the account of one run: the 1°
// cells read, those the source had no data for (apart, those beyond SRTM's reach),
// the heights that leaned on voids, and the source's own warnings. Make one per
// run over the shared source, so runs that share the source keep apart accounts.
// Threads: thread-safe and lock-free (a lock-free cell set and an atomic count);
// the source is called as it is, from any thread.
class TerrainRecorder final : public ElevationProviding {
public:
    explicit TerrainRecorder(std::shared_ptr<ElevationProviding> source) : source_(std::move(source)) {}

    double elevationMeters(const GeoCoordinate& at) override { return elevationReading(at).meters; }
    ElevationReading elevationReading(const GeoCoordinate& at) override { return readingUnlessStopped(at, {}); }
    ElevationReading readingUnlessStopped(const GeoCoordinate& at, const std::stop_token& stop) override;
    void readingsAlongParallel(double latitude, std::span<const double> longitudes,
                               std::span<ElevationReading> readings, const std::stop_token& stop) override;
    void readingsAt(std::span<const GeoCoordinate> points, std::span<ElevationReading> readings,
                    const std::stop_token& stop) override;
    std::vector<std::string> sourceWarnings() const override { return source_->sourceWarnings(); }

    // The account so far (complete once the run has ended).
    TerrainAccount account() const;

private:
    // Tells the account of points 0 … count - 1 (`pointAt(i)` gives each) and their readings.
    template <typename PointAt>
    void record(std::size_t count, const PointAt& pointAt, std::span<const ElevationReading> readings);

    std::shared_ptr<ElevationProviding> source_;
    ConcurrentCellSet cells_;  // marked: the source had no data for the cell
    std::atomic<std::int64_t> voidSamples_{0};
};

}  // namespace kestrova
