#include "itm/TerrainIrregularity.h"

#include "itm/LeastSquaresLine.h"
#include "itm/TailSelection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kestrova::itm::TerrainIrregularity {

namespace {

constexpr int maximumDecileRank = 25;
constexpr int maximumSampleCount = 10 * maximumDecileRank - 5;
static_assert(maximumSampleCount <= static_cast<int>(TailSelection::maximumCount));

}  // namespace

double irregularityMeters(const ItmProfile& profile, double fromMeters, double toMeters) {
    const double start = fromMeters / profile.intervalMeters;  // in intervals
    const double span = toMeters / profile.intervalMeters - start;
    if (span < 2.0) return 0.0;

    // Ten samples per decile rank, the rank from 4 to 25 as the stretch grows.
    const int decileRank = std::clamp(static_cast<int>(0.1 * (span + 8.0)), 4, maximumDecileRank);
    const int sampleCount = 10 * decileRank - 5;
    const double lastSample = static_cast<double>(sampleCount - 1);
    const double step = span / lastSample;

    // Linear interpolation between profile samples, each position worked out
    // on its own (not accumulated): `index` is the sample at or after it.
    std::array<double, maximumSampleCount> samples;
    const double* heights = profile.elevationsMeters.data();
    const auto lastIndex = static_cast<std::int64_t>(profile.intervalCount());
    const double lastPosition = static_cast<double>(lastIndex);
    for (int j = 0; j < sampleCount; ++j) {
        const double position = start + static_cast<double>(j) * step;
        const double within = std::min(std::max(position, 0.0), lastPosition);
        auto index = static_cast<std::int64_t>(within);
        index += static_cast<double>(index) < within;
        index = std::min(std::max(index, std::int64_t{1}), lastIndex);
        const double offset = position - static_cast<double>(index);  // in [-1, 0] inside the profile
        samples[static_cast<std::size_t>(j)] = heights[index] + (heights[index] - heights[index - 1]) * offset;
    }

    // Heights about their least-squares line.
    const ItmProfile resampled{std::span<const double>(samples.data(), static_cast<std::size_t>(sampleCount)), 1.0};
    const auto line = LeastSquaresLine::fitLine(resampled, 0.0, lastSample);
    const double rise = (line.endElevationMeters - line.startElevationMeters) / lastSample;
    for (int j = 0; j < sampleCount; ++j) {
        samples[static_cast<std::size_t>(j)] -= line.startElevationMeters + rise * static_cast<double>(j);
    }

    // The decileRank-th highest minus the decileRank-th lowest.
    const auto tails = TailSelection::select(std::span<const double>(samples.data(), static_cast<std::size_t>(sampleCount)),
                                             static_cast<std::size_t>(decileRank));

    return (tails.highest - tails.lowest) / (1.0 - 0.8 * std::exp(-(toMeters - fromMeters) / 50e3));
}

}  // namespace kestrova::itm::TerrainIrregularity
