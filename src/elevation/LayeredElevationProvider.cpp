#include "elevation/LayeredElevationProvider.h"

#include <algorithm>

namespace kestrova {

namespace {

// Calls `readRun(first, count)` for each run of points not yet answered.
template <typename ReadRun>
void readUnanswered(const std::vector<bool>& answered, const ReadRun& readRun) {
    std::size_t i = 0;
    while (i < answered.size()) {
        if (answered[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < answered.size() && !answered[end]) ++end;
        readRun(i, end - i);
        i = end;
    }
}

}  // namespace

LayeredElevationProvider::LayeredElevationProvider(std::vector<std::shared_ptr<TerrainSource>> sources,
                                                   std::shared_ptr<ElevationProviding> last)
    : sources_(std::move(sources)), last_(std::move(last)) {}

std::optional<double> LayeredElevationProvider::fromSources(const GeoCoordinate& at,
                                                            const std::stop_token& stop) const {
    for (const std::shared_ptr<TerrainSource>& source : sources_) {
        if (const std::optional<double> height = source->heightAt(at, stop)) return height;
    }
    return std::nullopt;
}

double LayeredElevationProvider::elevationMeters(const GeoCoordinate& at) {
    if (const std::optional<double> height = fromSources(at, {})) return *height;
    return last_->elevationMeters(at);
}

ElevationReading LayeredElevationProvider::readingUnlessStopped(const GeoCoordinate& at,
                                                                const std::stop_token& stop) {
    if (const std::optional<double> height = fromSources(at, stop)) return {*height};
    return last_->readingUnlessStopped(at, stop);
}

template <typename Value, typename ReadLast>
void LayeredElevationProvider::alongParallel(double latitude, std::span<const double> longitudes,
                                             std::span<Value> values, const std::stop_token& stop,
                                             const ReadLast& readLast) const {
    const std::size_t count = std::min(longitudes.size(), values.size());
    if (sources_.empty()) return readLast(longitudes, values);
    std::vector<bool> answered(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::optional<double> height = fromSources({latitude, longitudes[i]}, stop)) {
            values[i] = {*height};
            answered[i] = true;
        }
    }
    readUnanswered(answered, [&](std::size_t first, std::size_t n) {
        readLast(longitudes.subspan(first, n), values.subspan(first, n));
    });
}

void LayeredElevationProvider::readingsAlongParallel(double latitude, std::span<const double> longitudes,
                                                     std::span<ElevationReading> readings,
                                                     const std::stop_token& stop) {
    alongParallel(latitude, longitudes, readings, stop,
                  [&](std::span<const double> run, std::span<ElevationReading> runReadings) {
                      last_->readingsAlongParallel(latitude, run, runReadings, stop);
                  });
}

void LayeredElevationProvider::elevationsAlongParallel(double latitude, std::span<const double> longitudes,
                                                       std::span<double> meters) {
    alongParallel(latitude, longitudes, meters, {}, [&](std::span<const double> run, std::span<double> runMeters) {
        last_->elevationsAlongParallel(latitude, run, runMeters);
    });
}

void LayeredElevationProvider::readingsAt(std::span<const GeoCoordinate> points, std::span<ElevationReading> readings,
                                          const std::stop_token& stop) {
    const std::size_t count = std::min(points.size(), readings.size());
    if (sources_.empty()) return last_->readingsAt(points.first(count), readings.first(count), stop);
    std::vector<bool> answered(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (stop.stop_requested()) throw CoverageCancelled{};
        if (const std::optional<double> height = fromSources(points[i], stop)) {
            readings[i] = {*height};
            answered[i] = true;
        }
    }
    readUnanswered(answered, [&](std::size_t first, std::size_t n) {
        last_->readingsAt(points.subspan(first, n), readings.subspan(first, n), stop);
    });
}

std::vector<std::string> LayeredElevationProvider::sourceWarnings() const {
    std::vector<std::string> warnings;
    for (const std::shared_ptr<TerrainSource>& source : sources_) {
        for (std::string& warning : source->warnings()) warnings.push_back(std::move(warning));
    }
    for (std::string& warning : last_->sourceWarnings()) warnings.push_back(std::move(warning));
    return warnings;
}

}  // namespace kestrova
