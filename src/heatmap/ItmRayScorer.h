#pragma once

#include "heatmap/RayScorer.h"
#include "itm/ItmParameters.h"
#include "itm/RayPredictor.h"

#include <cstdint>
#include <vector>

namespace kestrova {

// The Irregular Terrain Model along a ray: a pixel's loss is the model's over
// the ray's own profile from the station to the sample nearest the pixel (a
// prefix of the ray, read once), worked out once per sample however many
// pixels share it, by a predictor that shares what no prefix changes (each
// prediction the point-to-point one, to the bit). Where the model refuses
// (paths under 1 km among them), NaN.
// Not thread-safe: one per worker.
class ItmRayScorer final : public RayScorer {
public:
    // `parameters` complete: antenna heights, frequency and polarization included.
    explicit ItmRayScorer(const itm::ItmParameters& parameters) : predictor_(parameters) {}

    void beginRay(std::span<const double> heights, double stepMeters) override;
    double levelDbm(const PixelOnRay& pixel, double radiatedDbm) override;

private:
    itm::RayPredictor predictor_;
    std::size_t sampleCount_ = 0;
    std::vector<double> lossDb_;        // per sample, once worked out
    std::vector<std::uint8_t> known_;  // per sample: lossDb_ holds its loss
};

}  // namespace kestrova
