#include "itm/HorizonSearch.h"

#include "itm/RunningSums.h"

#include <algorithm>

namespace kestrova::itm::HorizonSearch {

Horizons findHorizons(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                      double curvaturePerMeter, const SampleDistances& distances) {
    const std::size_t intervals = profile.intervalCount();
    const double interval = profile.intervalMeters;
    const double distance = profile.distanceMeters();
    const double transmitterTop = profile.front() + transmitterHeightMeters;
    const double receiverTop = profile.back() + receiverHeightMeters;
    const double halfCurvature = 0.5 * curvaturePerMeter;

    // Start from the ray joining the antennas, seen from each end.
    const double directSlope = (receiverTop - transmitterTop) / distance;
    Horizons horizons;
    horizons.anglesRadians = {directSlope - halfCurvature * distance, -directSlope - halfCurvature * distance};
    horizons.distancesMeters = {distance, distance};

    // The elevation angle of a sample seen from each antenna, every sample on
    // its own (`steps` intervals away from the antenna): no running angle, so
    // a loop over them carries only maxima.
    const double* heights = profile.elevationsMeters.data();
    const double* reciprocals = distances.reciprocalsPerMeter.data();
    const double sagPerStep = halfCurvature * interval;
    const auto seenFrom = [&](double top, std::size_t i, std::size_t steps) {
        return (heights[i] - top) * reciprocals[steps - 1] - sagPerStep * static_cast<double>(steps);
    };

    // A point that rises above neither the ray nor anything before it cannot
    // be the receiver's horizon either, so the receiver's search starts at
    // the transmitter's first obstruction.
    std::size_t first = 1;
    while (first < intervals && !(seenFrom(transmitterTop, first, first) > horizons.anglesRadians[0])) ++first;
    if (first >= intervals) return horizons;

    // The highest angles, and the nearest-to-the-transmitter sample that
    // reaches each, without a branch the data decides.
    double highest[2] = {seenFrom(transmitterTop, first, first), seenFrom(receiverTop, first, intervals - first)};
    std::size_t at[2] = {first, first};
    const double* forward = reciprocals;
    const double* backward = reciprocals + (intervals - 1);
    double stepsFromTransmitter = static_cast<double>(first);
    double stepsFromReceiver = static_cast<double>(intervals - first);
    for (std::size_t i = first + 1; i < intervals; ++i) {
        stepsFromTransmitter += 1.0;
        stepsFromReceiver -= 1.0;
        const double height = heights[i];
        const double seenFromTransmitter =
            (height - transmitterTop) * forward[i - 1] - sagPerStep * stepsFromTransmitter;
        const double seenFromReceiver = (height - receiverTop) * backward[-static_cast<std::ptrdiff_t>(i)] -
                                        sagPerStep * stepsFromReceiver;
        at[0] = seenFromTransmitter > highest[0] ? i : at[0];
        highest[0] = std::max(highest[0], seenFromTransmitter);
        at[1] = seenFromReceiver > highest[1] ? i : at[1];
        highest[1] = std::max(highest[1], seenFromReceiver);
    }

    // The distances as a running sum of intervals gives them, rounding
    // included: the later ground fits cut their stretches at multiples of
    // the interval, so a horizon distance must round as the model's does.
    horizons.anglesRadians[0] = highest[0];
    horizons.distancesMeters[0] = distances.runningSumsMeters[at[0] - 1];
    if (highest[1] > horizons.anglesRadians[1]) {
        horizons.anglesRadians[1] = highest[1];
        horizons.distancesMeters[1] = RunningSums::afterSteps(distance, -interval, at[1]);
    }
    return horizons;
}

Horizons findHorizons(const ItmProfile& profile, double transmitterHeightMeters, double receiverHeightMeters,
                      double curvaturePerMeter) {
    const std::size_t intervals = profile.intervalCount();
    return findHorizons(profile, transmitterHeightMeters, receiverHeightMeters, curvaturePerMeter,
                        sampleDistances(intervals > 0 ? intervals - 1 : 0, profile.intervalMeters));
}

}  // namespace kestrova::itm::HorizonSearch
