#include "heatmap/CBRayScorer.h"

#include "geodesy/GeoMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrova {

namespace {

// As CBRange and FreeSpacePathLoss floor them.
constexpr double minimumLossHeightMeters = 0.5;
constexpr double minimumFreeSpaceMeters = 1.0;

// With ground g at distance d from a transmitter at height t, the line to a
// receiver at distance D clears the bulged ground there exactly when
// (g - t) / d - d / 2R <= (receiver top - t) / D - D / 2R, R the effective radius.
double elevationAngle(double groundMeters, double transmitterTopMeters, double distanceMeters) {
    return (groundMeters - transmitterTopMeters) / distanceMeters
           - distanceMeters / (2.0 * GeoMath::effectiveEarthRadiusMeters);
}

}  // namespace

CBRayScorer::CBRayScorer(const SiteParameters& site)
    : transmitterHeightMeters_(site.antennaHeightAboveGroundMeters),
      receiverHeightMeters_(site.receiverHeightAboveGroundMeters),
      freeSpaceFrequencyTermDb_(20.0 * std::log10(site.frequencyMHz)),
      planeEarthTransmitterTermDb_(20.0 * std::log10(std::max(transmitterHeightMeters_, minimumLossHeightMeters))),
      planeEarthReceiverTermDb_(20.0 * std::log10(std::max(receiverHeightMeters_, minimumLossHeightMeters))) {}

double CBRayScorer::flatGroundLossDb(double distanceMeters) const {
    // Term for term and in CBRange's order, so the sum rounds alike.
    const double freeSpace = freeSpaceFrequencyTermDb_
                             + 20.0 * std::log10(std::max(distanceMeters, minimumFreeSpaceMeters) / 1000.0) + 32.44;
    const double planeEarth =
        40.0 * std::log10(distanceMeters) - planeEarthTransmitterTermDb_ - planeEarthReceiverTermDb_;
    return freeSpace <= planeEarth ? planeEarth : freeSpace;
}

void CBRayScorer::beginRay(std::span<const double> heights, double stepMeters) {
    highestAngle_.assign(heights.size(), -std::numeric_limits<double>::infinity());
    if (heights.empty()) return;
    transmitterTopMeters_ = heights[0] + transmitterHeightMeters_;
    double highest = -std::numeric_limits<double>::infinity();
    for (std::size_t j = 1; j < heights.size(); ++j) {
        const double angle = elevationAngle(heights[j], transmitterTopMeters_, static_cast<double>(j) * stepMeters);
        if (angle > highest) highest = angle;  // a NaN angle never counts, as a NaN clearance never does
        highestAngle_[j] = highest;
    }
}

double CBRayScorer::lossDb(const PixelOnRay& pixel) {
    const double distance = pixel.distanceMeters;
    if (!(distance > 1.0)) return 0.0;
    if (pixel.interiorSamples > 0 && pixel.interiorSamples < static_cast<int>(highestAngle_.size())) {
        const double receiverAngle =
            elevationAngle(pixel.groundMeters + receiverHeightMeters_, transmitterTopMeters_, distance);
        if (highestAngle_[static_cast<std::size_t>(pixel.interiorSamples)] > receiverAngle) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    return flatGroundLossDb(distance);
}

}  // namespace kestrova
