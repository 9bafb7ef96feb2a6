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
    // In intervals, and cut to the profile.
    const auto lastIndex = static_cast<std::int64_t>(profile.intervalCount());
    const double lastPosition = static_cast<double>(lastIndex);
    const double start = std::clamp(fromMeters / profile.intervalMeters, 0.0, lastPosition);
    const double span = std::min(toMeters / profile.intervalMeters, lastPosition) - start;
    if (!(span >= 2.0)) return 0.0;

    // Ten samples per decile rank, the rank from 4 to 25 as the stretch grows.
    const int decileRank = std::clamp(static_cast<int>(0.1 * (span + 8.0)), 4, maximumDecileRank);
    const int sampleCount = 10 * decileRank - 5;
    const double lastSample = static_cast<double>(sampleCount - 1);
    const double step = span / lastSample;

    // Linear interpolation between profile samples, each position worked out
    // on its own (not accumulated): between the integer part and the sample
    // after it, the last one at the end. Positions stay inside the profile
    // (the last may pass its end by a rounding).
    const double* heights = profile.elevationsMeters.data();
    const auto resampled = [&](double j) {
        const double position = start + j * step;
        const std::int64_t index = std::min(static_cast<std::int64_t>(position) + 1, lastIndex);
        const double offset = position - static_cast<double>(index);  // in [-1, 0) inside the profile
        return heights[index] + (heights[index] - heights[index - 1]) * offset;
    };
    // The sums of the heights and of their moments about the middle sample
    // for the least-squares line, as they come, in two partial sums each
    // (even and odd samples).
    std::array<double, maximumSampleCount> samples;
    const double middle = 0.5 * lastSample;
    double evenSum = 0.0;
    double oddSum = 0.0;
    double evenMoment = 0.0;
    double oddMoment = 0.0;
    int j = 0;
    for (; j + 2 <= sampleCount; j += 2) {
        const auto even = static_cast<double>(j);
        const double odd = even + 1.0;
        const double evenHeight = resampled(even);
        const double oddHeight = resampled(odd);
        samples[static_cast<std::size_t>(j)] = evenHeight;
        samples[static_cast<std::size_t>(j + 1)] = oddHeight;
        evenSum += evenHeight;
        oddSum += oddHeight;
        evenMoment += evenHeight * (even - middle);
        oddMoment += oddHeight * (odd - middle);
    }
    if (j < sampleCount) {
        const auto even = static_cast<double>(j);
        const double evenHeight = resampled(even);
        samples[static_cast<std::size_t>(j)] = evenHeight;
        evenSum += evenHeight;
        evenMoment += evenHeight * (even - middle);
    }

    // Their least-squares line, the end samples weighted half.
    const double first = samples[0];
    const double last = samples[static_cast<std::size_t>(sampleCount - 1)];
    const auto line = LeastSquaresLine::lineFromSums((evenSum + oddSum) - 0.5 * (first + last),
                                                     (evenMoment + oddMoment) - 0.25 * lastSample * (last - first),
                                                     0.0, lastSample, lastSample);
    const double rise = (line.endElevationMeters - line.startElevationMeters) / lastSample;

    // The decileRank-th highest minus the decileRank-th lowest of the heights about the line.
    const auto tails = TailSelection::selectAboutLine(
        std::span<const double>(samples.data(), static_cast<std::size_t>(sampleCount)),
        static_cast<std::size_t>(decileRank), line.startElevationMeters, rise);

    return (tails.highest - tails.lowest) / (1.0 - 0.8 * std::exp(-(toMeters - fromMeters) / 50e3));
}

}  // namespace kestrova::itm::TerrainIrregularity
