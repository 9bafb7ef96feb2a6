#pragma once

#include "elevation/TerrainSource.h"
#include "engine/ElevationProviding.h"

#include <memory>
#include <vector>

namespace kestrova {

// Heights from terrain sources in order, then from a last provider: the first
// source that holds the point and has data there answers, and a point no source
// answers is read from the last provider (SRTM, or its view of held tiles), which
// then says what it made up. Rows and paths go to the last provider a run of
// unanswered points at a time, so that it keeps its own many-point reading.
// Threads: thread-safe as its sources and the last provider are; holds no state
// of its own beyond them.
class LayeredElevationProvider final : public ElevationProviding {
public:
    LayeredElevationProvider(std::vector<std::shared_ptr<TerrainSource>> sources,
                             std::shared_ptr<ElevationProviding> last);

    double elevationMeters(const GeoCoordinate& at) override;
    ElevationReading elevationReading(const GeoCoordinate& at) override { return readingUnlessStopped(at, {}); }
    ElevationReading readingUnlessStopped(const GeoCoordinate& at, const std::stop_token& stop) override;
    void readingsAlongParallel(double latitude, std::span<const double> longitudes,
                               std::span<ElevationReading> readings, const std::stop_token& stop) override;
    void elevationsAlongParallel(double latitude, std::span<const double> longitudes,
                                 std::span<double> meters) override;
    void readingsAt(std::span<const GeoCoordinate> points, std::span<ElevationReading> readings,
                    const std::stop_token& stop) override;
    // The sources' warnings in order, then the last provider's.
    std::vector<std::string> sourceWarnings() const override;

private:
    std::optional<double> fromSources(const GeoCoordinate& at, const std::stop_token& stop) const;
    // A row as both row readings answer it: `values[i]` from the sources where one
    // holds the point, each run of the rest by `readLast(longitudes, values)` over
    // the run (over the whole row when there are no sources).
    template <typename Value, typename ReadLast>
    void alongParallel(double latitude, std::span<const double> longitudes, std::span<Value> values,
                       const std::stop_token& stop, const ReadLast& readLast) const;

    const std::vector<std::shared_ptr<TerrainSource>> sources_;
    const std::shared_ptr<ElevationProviding> last_;
};

}  // namespace kestrova
