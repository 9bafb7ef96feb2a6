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
    // on its own (not accumulated), and the sums of the heights and of their
    // moments about the middle sample as they come, for the least-squares line.
    std::array<double, maximumSampleCount> samples;
    const double* heights = profile.elevationsMeters.data();
    const auto lastIndex = static_cast<std::int64_t>(profile.intervalCount());
    const double lastPosition = static_cast<double>(lastIndex);
    const double middle = 0.5 * lastSample;
    double sum = 0.0;
    double moment = 0.0;
    double along = 0.0;  // j
    for (int j = 0; j < sampleCount; ++j, along += 1.0) {
        const double position = start + along * step;
        // The sample after the position (the last one at the end): within the profile, the integer part plus one.
        const double within = std::min(std::max(position, 0.0), lastPosition);
        const std::int64_t index = std::min(static_cast<std::int64_t>(within) + 1, lastIndex);
        const double offset = position - static_cast<double>(index);  // in [-1, 0) inside the profile
        const double height = heights[index] + (heights[index] - heights[index - 1]) * offset;
        samples[static_cast<std::size_t>(j)] = height;
        sum += height;
        moment += height * (along - middle);
    }

    // Heights about their least-squares line, the end samples weighted half.
    const double first = samples[0];
    const double last = samples[static_cast<std::size_t>(sampleCount - 1)];
    const auto line = LeastSquaresLine::lineFromSums(sum - 0.5 * (first + last), moment - 0.25 * lastSample * (last - first),
                                                     0.0, lastSample, lastSample);
    const double rise = (line.endElevationMeters - line.startElevationMeters) / lastSample;
    along = 0.0;
    for (int j = 0; j < sampleCount; ++j, along += 1.0) {
        samples[static_cast<std::size_t>(j)] -= line.startElevationMeters + rise * along;
    }

    // The decileRank-th highest minus the decileRank-th lowest.
    const auto tails = TailSelection::select(std::span<const double>(samples.data(), static_cast<std::size_t>(sampleCount)),
                                             static_cast<std::size_t>(decileRank));

    return (tails.highest - tails.lowest) / (1.0 - 0.8 * std::exp(-(toMeters - fromMeters) / 50e3));
}

}  // namespace kestrova::itm::TerrainIrregularity
