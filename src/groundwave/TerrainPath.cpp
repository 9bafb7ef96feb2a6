#include "groundwave/TerrainPath.h"

#include "groundwave/BullingtonDiffraction.h"
#include "groundwave/GroundWave.h"
#include "groundwave/LossConventions.h"
#include "groundwave/PathConstants.h"
#include "groundwave/PhysicalConstants.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kestrova::groundwave {

namespace {

bool finiteAtLeastZero(double value) { return value >= 0.0 && std::isfinite(value); }

// The path's mean height over its middle four fifths (the first and last
// tenth of its intervals left out), from the running sums of its heights.
double meanPathHeightMeters(const std::vector<double>& heightSums, std::size_t steps) {
    const auto skipped = static_cast<std::size_t>(0.1 * static_cast<double>(steps));
    const std::size_t first = skipped;
    const std::size_t end = steps - skipped + 1;
    return (heightSums[end] - heightSums[first]) / static_cast<double>(end - first);
}

// The smooth-earth ground wave's excess over free space, antennas above the
// method's 50 m taken as TerrainPath.h says.
struct SmoothEarthExcess {
    GroundWaveResult wave;
    double excessDb = 0.0;
    bool aboveRange = false;
};

SmoothEarthExcess smoothEarthExcess(GroundWaveInputs wave, double transmitterMeters, double receiverMeters) {
    constexpr double top = highestSmoothEarthAntennaMeters;
    wave.transmitterHeightMeters = std::min(transmitterMeters, top);
    wave.receiverHeightMeters = std::min(receiverMeters, top);
    SmoothEarthExcess excess;
    excess.wave = basicTransmissionLoss(wave);
    if (!excess.wave.ok()) return excess;
    excess.excessDb = excess.wave.lossDb - excess.wave.freeSpaceLossDb;
    excess.aboveRange = transmitterMeters > top || receiverMeters > top;
    if (excess.aboveRange) {
        const double gainDb = 20.0 * std::log10(std::max(transmitterMeters, top) / top) +
                              20.0 * std::log10(std::max(receiverMeters, top) / top);
        excess.excessDb = std::min(excess.excessDb, std::max(excess.excessDb - gainDb, -groundImageDb));
    }
    return excess;
}

TerrainPathResult refused(GroundWaveError error) {
    TerrainPathResult result;
    result.error = error;
    return result;
}

}  // namespace

double surfaceRefractivityNUnits(double seaLevelRefractivityNUnits, double pathHeightMeters) {
    const double atHeight = seaLevelRefractivityNUnits * std::exp(-pathHeightMeters / 9460.0);
    return std::clamp(atHeight, lowestSurfaceRefractivityNUnits, highestSurfaceRefractivityNUnits);
}

void TerrainPathPredictor::setProfile(std::span<const double> heights, double intervalMeters) {
    heights_.assign(heights.begin(), heights.end());
    intervalMeters_ = intervalMeters;
    const std::size_t steps = heights_.empty() ? 0 : heights_.size() - 1;
    reciprocals_ = StepReciprocals(steps, intervalMeters / 1000.0);
    lineSums_ = LeastSquaresSums(heights_);
    heightSums_.assign(heights_.size() + 1, 0.0);
    for (std::size_t i = 0; i < heights_.size(); ++i) heightSums_[i + 1] = heightSums_[i] + heights_[i];
}

TerrainPathResult TerrainPathPredictor::predict(std::size_t steps) const {
    const TerrainPathInputs& in = inputs_;
    if (steps < 1 || steps >= heights_.size() || !(intervalMeters_ > 0.0) || !std::isfinite(intervalMeters_)) {
        return refused(GroundWaveError::profileTooShort);
    }
    if (!finiteAtLeastZero(in.transmitterHeightMeters) || !finiteAtLeastZero(in.receiverHeightMeters)) {
        return refused(GroundWaveError::antennaHeightNegative);
    }
    if (!(in.seaLevelRefractivityNUnits >= lowestSurfaceRefractivityNUnits &&
          in.seaLevelRefractivityNUnits <= highestSurfaceRefractivityNUnits)) {
        return refused(GroundWaveError::surfaceRefractivityOutOfRange);
    }
    const std::span<const double> heights{heights_};
    const double distanceKm = static_cast<double>(steps) * intervalMeters_ / 1000.0;
    const double refractivity =
        surfaceRefractivityNUnits(in.seaLevelRefractivityNUnits, meanPathHeightMeters(heightSums_, steps));

    // Heights above sea level of the two radiation centres, and their heights above the smooth surface.
    const double transmitterCentre = heights[0] + in.transmitterHeightMeters;
    const double receiverCentre = heights[steps] + in.receiverHeightMeters;
    const SurfaceEnds surface = heldToTheGround(lineSums_.line(steps), heights[0], heights[steps]);
    const double transmitterEffective = transmitterCentre - surface.transmitterMeters;
    const double receiverEffective = receiverCentre - surface.receiverMeters;

    GroundWaveInputs wave;
    wave.frequencyMHz = in.frequencyMHz;
    wave.groundRelativePermittivity = in.groundRelativePermittivity;
    wave.groundConductivitySiemensPerMeter = in.groundConductivitySiemensPerMeter;
    wave.surfaceRefractivityNUnits = refractivity;
    wave.polarization = in.polarization;
    wave.distanceKm = distanceKm;
    const SmoothEarthExcess excess = smoothEarthExcess(wave, transmitterEffective, receiverEffective);
    if (!excess.wave.ok()) return refused(excess.wave.error);

    const double curvature = 1.0 / effectiveEarthRadiusKm(refractivity);
    const double wavelength = speedOfLightMetersPerSecond / (in.frequencyMHz * 1e6);
    TerrainPathResult result;
    result.terrainBullingtonDb =
        Bullington::lossDb(heights, steps, {curvature, wavelength, transmitterCentre, receiverCentre}, reciprocals_);
    result.smoothBullingtonDb = Bullington::smoothEarthLossDb(
        steps, {curvature, wavelength, transmitterEffective, receiverEffective}, reciprocals_);
    result.freeSpaceLossDb = excess.wave.freeSpaceLossDb;
    result.smoothEarthExcessDb = excess.excessDb;
    result.lossDb =
        result.freeSpaceLossDb + result.smoothEarthExcessDb + result.terrainBullingtonDb - result.smoothBullingtonDb;
    result.transmitterEffectiveHeightMeters = transmitterEffective;
    result.receiverEffectiveHeightMeters = receiverEffective;
    result.surfaceRefractivityNUnits = refractivity;
    result.distanceKm = distanceKm;
    result.aboveHeightRange = excess.aboveRange;
    result.method = excess.wave.method;
    return result;
}

TerrainPathResult terrainPathLoss(std::span<const double> heights, double intervalMeters,
                                  const TerrainPathInputs& inputs) {
    TerrainPathPredictor predictor(inputs);
    predictor.setProfile(heights, intervalMeters);
    return predictor.predict(heights.empty() ? 0 : heights.size() - 1);
}

std::ostream& operator<<(std::ostream& out, const TerrainPathResult& result) {
    if (!result.ok()) return out << "TerrainPathResult{" << result.error << "}";
    return out << "TerrainPathResult{loss " << result.lossDb << " dB over " << result.distanceKm
               << " km: free space " << result.freeSpaceLossDb << " dB, smooth earth " << result.smoothEarthExcessDb
               << " dB, Bullington " << result.terrainBullingtonDb << " dB less " << result.smoothBullingtonDb
               << " dB, effective heights " << result.transmitterEffectiveHeightMeters << " m and "
               << result.receiverEffectiveHeightMeters << " m, N_s " << result.surfaceRefractivityNUnits << "}";
}

}  // namespace kestrova::groundwave
