#pragma once

#include "engine/SiteParameters.h"
#include "heatmap/RayScorer.h"

#include <vector>

namespace kestrova {

// The CB line-of-sight model along a ray, a pixel in constant time: the ray
// keeps the running maximum of each sample's elevation angle from the
// transmitter (earth bulge included), and a pixel is in sight when no nearer
// sample rises above its own angle. That is CBLineOfSightModel's test over the
// profile of the ray's nearer samples ending at the pixel's post; "blocked"
// gives NaN (no signal), never a number. Not thread-safe: one per worker.
class CBRayScorer final : public RayScorer {
public:
    explicit CBRayScorer(const SiteParameters& site);

    void beginRay(std::span<const double> heights, double stepMeters) override;
    double lossDb(const PixelOnRay& pixel) override;

    // CBRange::flatGroundLossDb for this site's heights and frequency, with
    // the terms that do not depend on distance worked out once; equal to it.
    double flatGroundLossDb(double distanceMeters) const;

private:
    double transmitterHeightMeters_;  // antenna above ground
    double receiverHeightMeters_;
    double freeSpaceFrequencyTermDb_;
    double planeEarthTransmitterTermDb_;
    double planeEarthReceiverTermDb_;
    double transmitterTopMeters_ = 0.0;  // above sea level, on the current ray
    std::vector<double> highestAngle_;   // [j]: largest angle of samples 1...j
};

}  // namespace kestrova
