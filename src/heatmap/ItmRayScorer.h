#pragma once

#include "heatmap/RayScorer.h"
#include "itm/ItmParameters.h"
#include "itm/RayPredictor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova {

// The Irregular Terrain Model along a ray: a pixel's loss is the model's over
// the ray's own profile from the station to the sample nearest the pixel (a
// prefix of the ray, read once), worked out once per sample however many
// pixels share it, by a predictor that shares what no prefix changes (each
// prediction the point-to-point one, to the bit). A pixel nearer than the
// model's shortest path (1 km) takes the loss over the ray's first kilometre,
// as a coverage sample does. Where the model refuses, NaN.
// Not thread-safe: one per worker.
class ItmRayScorer final : public RayScorer {
public:
    // `parameters` complete: antenna heights, frequency and polarization included.
    explicit ItmRayScorer(const itm::ItmParameters& parameters) : predictor_(parameters) {}

    void beginRay(std::span<const double> heights, double stepMeters) override;
    double lossDb(const PixelOnRay& pixel) override;

    // The sample whose prefix scores a pixel nearest `nearestSample`: itself, or
    // the first at least the model's shortest path out. Pure: thread-safe.
    static std::size_t modelSample(std::size_t nearestSample, double stepMeters, std::size_t sampleCount);

private:
    itm::RayPredictor predictor_;
    std::size_t sampleCount_ = 0;
    double stepMeters_ = 0.0;
    std::vector<double> lossDb_;        // per sample, once worked out
    std::vector<std::uint8_t> known_;  // per sample: lossDb_ holds its loss
};

}  // namespace kestrova
