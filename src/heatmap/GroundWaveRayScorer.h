#pragma once

#include "groundwave/TerrainPath.h"
#include "groundwave/TerrainPathInputs.h"
#include "heatmap/RayScorer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova {

// The ground wave along a ray: a pixel's loss is the method's over the ray's
// own profile from the station to the sample nearest the pixel (a prefix of
// the ray, read once), worked out once per sample however many pixels share
// it, by a predictor prepared once per ray (each prediction the one-off call
// over that prefix, to the bit: CBGroundWaveModel::predict). A pixel nearest
// the station's own sample takes the ray's first sample. Where the method
// refuses, NaN. Not thread-safe: one per worker.
class GroundWaveRayScorer final : public RayScorer {
public:
    // `inputs` complete: antenna heights, frequency and polarization included.
    explicit GroundWaveRayScorer(const groundwave::TerrainPathInputs& inputs) : predictor_(inputs) {}

    void beginRay(std::span<const double> heights, double stepMeters) override;
    double levelDbm(const PixelOnRay& pixel, double radiatedDbm) override;

    // The sample whose prefix scores a pixel nearest `nearestSample`: itself,
    // or the first for the station's own. Pure: thread-safe.
    static std::size_t modelSample(std::size_t nearestSample);

private:
    groundwave::TerrainPathPredictor predictor_;
    std::size_t sampleCount_ = 0;
    std::vector<double> lossDb_;        // per sample, once worked out
    std::vector<std::uint8_t> known_;  // per sample: lossDb_ holds its loss
};

}  // namespace kestrova
