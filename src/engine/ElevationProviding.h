#pragma once

#include "engine/CoverageCancelled.h"
#include "geodesy/GeoCoordinate.h"

#include <cstddef>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace kestrova {

// A height and what its source knows of how it was made.
struct ElevationReading {
    double meters = 0.0;
    // The source holds no data for this place (a missing cell) and gave 0 m.
    bool cellWithoutData = false;
    // The height leans on void samples of the source's data, read as 0 m.
    bool onVoid = false;
};

// Ground elevation in metres above sea level. Implementations must be safe to
// call from many threads at once; the call blocks while data is fetched and
// throws on failure (the exception passes unchanged through the engine). A caller
// that may be stopped asks through readingUnlessStopped, so that a wait for data
// ends with its stop.
class ElevationProviding {
public:
    virtual ~ElevationProviding() = default;
    virtual double elevationMeters(const GeoCoordinate& at) = 0;
    // The same height with its provenance; a source that makes nothing up keeps
    // this default.
    virtual ElevationReading elevationReading(const GeoCoordinate& at) { return {elevationMeters(at)}; }
    // The same reading for a caller that may stop: a source that has to wait for
    // its data (a download) gives up once `stop` is requested and throws
    // CoverageCancelled. A source that never waits keeps this default.
    virtual ElevationReading readingUnlessStopped(const GeoCoordinate& at, const std::stop_token& stop) {
        (void)stop;
        return elevationReading(at);
    }
    // The readings at `latitude` and each of `longitudes` (as many as both spans
    // hold), as readingUnlessStopped gives them one by one, failing and stopping
    // as it does; a source that can read a row faster overrides it.
    virtual void readingsAlongParallel(double latitude, std::span<const double> longitudes,
                                       std::span<ElevationReading> readings, const std::stop_token& stop) {
        for (std::size_t i = 0; i < longitudes.size() && i < readings.size(); ++i) {
            readings[i] = readingUnlessStopped({latitude, longitudes[i]}, stop);
        }
    }
    // The readings at each of `points` (as many as both spans hold), as
    // readingUnlessStopped gives them one by one, failing and stopping as it
    // does; a stop requested between two points throws CoverageCancelled before
    // the next. A source that can read many points faster overrides it (a
    // terrain profile asks for all its samples at once).
    virtual void readingsAt(std::span<const GeoCoordinate> points, std::span<ElevationReading> readings,
                            const std::stop_token& stop) {
        for (std::size_t i = 0; i < points.size() && i < readings.size(); ++i) {
            if (stop.stop_requested()) throw CoverageCancelled{};
            readings[i] = readingUnlessStopped(points[i], stop);
        }
    }
    // The heights at `latitude` and each of `longitudes`, into `meters` (as many);
    // a source that can read a row faster than point by point overrides it.
    virtual void elevationsAlongParallel(double latitude, std::span<const double> longitudes, std::span<double> meters) {
        for (std::size_t i = 0; i < longitudes.size() && i < meters.size(); ++i) {
            meters[i] = elevationMeters({latitude, longitudes[i]});
        }
    }
    // One line for each of the source's own files it could not use (a terrain
    // file that does not open or read), naming the file, for a run's terrain
    // notice; a source without files keeps this default.
    virtual std::vector<std::string> sourceWarnings() const { return {}; }
};

}  // namespace kestrova
