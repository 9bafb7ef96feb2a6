#include "engine/TerrainProfileSampler.h"

#include "geodesy/GeoMath.h"

#include <cstdio>
#include <cstdlib>

namespace kestrova {

TerrainProfileSampler::TerrainProfileSampler(std::shared_ptr<ElevationProviding> elevationProvider)
    : elevationProvider_(std::move(elevationProvider)) {}

TerrainProfile TerrainProfileSampler::sampleProfile(const GeoCoordinate& origin, double bearingDegrees,
                                                    double distanceMeters, int sampleCount,
                                                    double transmitterAntennaHeightAGL,
                                                    double receiverAntennaHeightAGL, double frequencyMHz,
                                                    std::stop_token stop) const {
    if (sampleCount < 2) {
        std::fprintf(stderr, "TerrainProfileSampler: sampleCount %d is below 2\n", sampleCount);
        std::abort();
    }
    const double step = distanceMeters / static_cast<double>(sampleCount - 1);
    const GeoMath::GreatCircleWalk walk(origin, bearingDegrees);

    TerrainProfile profile{{}, transmitterAntennaHeightAGL, receiverAntennaHeightAGL, frequencyMHz};
    const auto count = static_cast<std::size_t>(sampleCount);
    std::vector<GeoCoordinate> places(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double distance = static_cast<double>(i) * step;
        places[i] = distance == 0.0 ? origin : walk.at(distance);
    }
    // All samples in one request: a source then takes its lock once a cell, not
    // once a sample, which many runs at once would otherwise queue on.
    std::vector<ElevationReading> readings(count);
    if (stop.stop_requested()) throw Stopped{};
    elevationProvider_->readingsAt(places, readings, stop);
    if (stop.stop_requested()) throw Stopped{};
    profile.points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) profile.points.push_back({static_cast<double>(i) * step, readings[i].meters});
    return profile;
}

}  // namespace kestrova
