#include "heatmap/HeatMapCalculator.h"

#include "cb/CBAntennaPattern.h"
#include "cb/CBLineOfSightModel.h"
#include "elevation/TerrainRecorder.h"
#include "engine/CoverageCalculator.h"
#include "engine/FanOut.h"
#include "engine/WorkerPool.h"
#include "heatmap/CBRayScorer.h"
#include "heatmap/GroundWaveRayScorer.h"
#include "heatmap/HeatMapLayout.h"
#include "heatmap/ItmRayScorer.h"
#include "heatmap/PostHeights.h"
#include "heatmap/RayPixels.h"
#include "heatmap/RayWalk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrova {

namespace {

constexpr int raysPerItem = 16;

// The CB model reads a ray's samples at a few nanoseconds each, so the ray's
// positions are interpolated between exact ones 8 samples apart; ITM's cost
// lies in the model, and it takes every position exact, as does the ground wave.
int knotSpacing(HeatMapModel model) { return model == HeatMapModel::cbLineOfSight ? 8 : 1; }

// The share of the run's time each stage takes, roughly, by model.
struct StageWeights {
    double terrain, owners, rays;
};

StageWeights weights(HeatMapModel model) {
    return model == HeatMapModel::cbLineOfSight ? StageWeights{0.35, 0.1, 0.55} : StageWeights{0.03, 0.02, 0.95};
}

// Power, antenna gain and pattern, receiver gain and polarization: what the CB
// model gives a receiver with no path loss.
double radiatedDbm(const SiteParameters& atBearing) {
    const TerrainProfilePoint station{};
    return CBLineOfSightModel{}.evaluate(TerrainProfileView{std::span(&station, 1)}, atBearing);
}

itm::ItmParameters itmParameters(const CBSetup& setup, const SiteParameters& site, const HeatMapInputs& inputs) {
    itm::ItmParameters parameters = inputs.itm;
    parameters.transmitterHeightMeters = site.antennaHeightAboveGroundMeters;
    parameters.receiverHeightMeters = site.receiverHeightAboveGroundMeters;
    parameters.frequencyMHz = site.frequencyMHz;
    parameters.polarization = setup.antenna.polarization == CBPolarization::horizontal
                                  ? itm::Polarization::horizontal
                                  : itm::Polarization::vertical;
    return parameters;
}

groundwave::TerrainPathInputs groundWaveInputs(const CBSetup& setup, const SiteParameters& site,
                                              const HeatMapInputs& inputs) {
    groundwave::TerrainPathInputs parameters = inputs.groundWave;
    parameters.transmitterHeightMeters = site.antennaHeightAboveGroundMeters;
    parameters.receiverHeightMeters = site.receiverHeightAboveGroundMeters;
    parameters.frequencyMHz = site.frequencyMHz;
    parameters.polarization = setup.antenna.polarization == CBPolarization::horizontal
                                  ? groundwave::Polarization::horizontal
                                  : groundwave::Polarization::vertical;
    return parameters;
}

std::unique_ptr<RayScorer> makeScorer(const CBSetup& setup, const SiteParameters& site, const HeatMapInputs& inputs) {
    if (inputs.model == HeatMapModel::itm) return std::make_unique<ItmRayScorer>(itmParameters(setup, site, inputs));
    if (inputs.model == HeatMapModel::groundWave) {
        return std::make_unique<GroundWaveRayScorer>(groundWaveInputs(setup, site, inputs));
    }
    return std::make_unique<CBRayScorer>(site);
}

// Reports the whole run's fraction from the stages' own fractions. Only the
// last stage's end is the run's 1.0: the fan-out gives it only to a run that
// returns its result.
class StagedProgress {
public:
    StagedProgress(const HeatMapCalculator::Progress& progress, StageWeights weights)
        : progress_(progress), weights_(weights) {}

    // The callback of a stage that takes `weight` of the run, starting after
    // `before` of it; none without a callback to call.
    FanOutProgress stage(double before, double weight, bool last = false) {
        if (!progress_) return {};
        return [this, before, weight, last](double fraction) {
            report(last && fraction == 1.0 ? 1.0 : std::min(before + weight * fraction, nextToLast));
        };
    }
    const StageWeights& weights() const { return weights_; }

private:
    static constexpr double nextToLast = 1.0 - 1e-9;

    void report(double fraction) {
        if (!(fraction > reported_)) return;
        reported_ = fraction;
        progress_(reported_);
    }
    const HeatMapCalculator::Progress& progress_;
    StageWeights weights_;
    double reported_ = 0.0;
};

}  // namespace

HeatMapCalculator::HeatMapCalculator(int workers, std::shared_ptr<WorkerPool> helpers)
    : workerCount(workers), helpers_(helpers ? std::move(helpers) : std::make_shared<WorkerPool>()) {}

HeatMapResult HeatMapCalculator::compute(const CBSetup& setup, const SiteParameters& site,
                                         const HeatMapInputs& inputs, ElevationProviding& terrain,
                                         const Progress& progress, std::stop_token stop) const {
    const double radius = site.maxAnalysisRangeKm * 1000.0;
    const HeatMapLayout layout(site.location, radius, inputs.postSpacingArcSeconds, inputs.maximumGridSide);
    const HeatMapGrid& grid = layout.grid();
    const HeatMapRays& rays = layout.rays();
    // The run keeps its own account; the source is only borrowed.
    TerrainRecorder recorder(std::shared_ptr<ElevationProviding>(std::shared_ptr<void>{}, &terrain));
    StagedProgress staged(progress, weights(inputs.model));
    const auto parallel = [&](int items, const FanOutWork& work, const FanOutProgress& finished) {
        runFanOut(*helpers_, workerCount, items, stop, work, finished);
    };

    // Every post a ray sample can lean on: the disc and a margin of a few posts.
    PostHeights posts(grid);
    const HeatMapGrid& postGrid = posts.extendedGrid();
    const StationView postView(postGrid, site.location);
    const double readCosine = StationView::cosineOfRadiusAngle(radius + 2.0 * PostHeights::margin * rays.stepMeters());
    double before = 0.0;
    parallel(
        postGrid.rows,
        [&](int row, const std::stop_token& stopReading) {
            // The disc meets a row in one run of columns.
            int first = postGrid.columns;
            int end = 0;
            for (int column = 0; column < postGrid.columns; ++column) {
                if (StationView::within(postView.toPixel(row, column), readCosine)) {
                    first = std::min(first, column);
                    end = column + 1;
                }
            }
            posts.fillRow(row, first, end, recorder, stopReading);
        },
        staged.stage(before, staged.weights().terrain));
    before += staged.weights().terrain;

    // Two passes over the pixels, each half of the stage.
    int passes = 0;
    const RayPixels owners(layout, [&](int bands, const std::function<void(int)>& band) {
        const double half = 0.5 * staged.weights().owners;
        parallel(
            bands,
            [&](int b, const std::stop_token& stopBands) {
                if (!stopBands.stop_requested()) band(b);
            },
            staged.stage(before + half * passes++, half));
    });
    before += staged.weights().owners;

    HeatMapRaster raster{grid, site.location, radius,
                         std::vector<float>(grid.pixelCount(), std::numeric_limits<float>::quiet_NaN())};
    HeatMapRaster hears = raster;
    HeatMapRaster twoWay = raster;
    const RayWalk walk(site.location, rays.stepMeters(), rays.sampleCount(), knotSpacing(inputs.model));
    const int items = (rays.count() + raysPerItem - 1) / raysPerItem;
    parallel(
        items,
        [&](int item, const std::stop_token& stopRays) {
            const std::unique_ptr<RayScorer> scorer = makeScorer(setup, site, inputs);
            std::vector<double> heights(static_cast<std::size_t>(rays.sampleCount()));
            const int end = std::min(rays.count(), (item + 1) * raysPerItem);
            for (int ray = item * raysPerItem; ray < end && !stopRays.stop_requested(); ++ray) {
                const double bearing = rays[ray].bearingDegrees;
                walk.heightsAlong(bearing, posts, heights);
                scorer->beginRay(heights, rays.stepMeters());
                const SiteParameters atBearing = CoverageCalculator::bearingParameters(site, setup.gainOffsetDb(bearing));
                const double radiated = radiatedDbm(atBearing);
                const double radiatedBack = radiatedDbm(setup.talkBackParameters(atBearing));
                // Each pixel belongs to one ray: no two threads write the same level.
                for (const std::uint32_t pixel : owners.ofRay(ray)) {
                    const int row = static_cast<int>(pixel / static_cast<std::uint32_t>(grid.columns));
                    const int column = static_cast<int>(pixel % static_cast<std::uint32_t>(grid.columns));
                    const double distance = StationView::distanceMeters(layout.view().toPixel(row, column));
                    const PixelOnRay onRay =
                        pixelOnRay(distance, posts.atPixel(row, column), rays.stepMeters(), rays.sampleCount());
                    // One path loss for both ways, by reciprocity; the station's elevation
                    // pattern toward the pixel counts whichever way the signal goes.
                    const double loss = scorer->lossDb(onRay);
                    double heard = radiated - loss;
                    double back = radiatedBack - loss;
                    if (setup.hasElevationPattern() && std::isfinite(heard)) {
                        const double rise = onRay.groundMeters + site.receiverHeightAboveGroundMeters
                                            - (heights.front() + site.antennaHeightAboveGroundMeters);
                        const double offset = setup.elevationOffsetDb(pathElevationDegrees(rise, onRay.distanceMeters));
                        heard += offset;
                        back += offset;
                    }
                    raster.levelsDbm[pixel] = static_cast<float>(heard);
                    hears.levelsDbm[pixel] = static_cast<float>(back);
                    twoWay.levelsDbm[pixel] = static_cast<float>(twoWayLevel(heard, back));
                }
            }
        },
        staged.stage(before, staged.weights().rays, true));

    return HeatMapResult{std::move(raster), recorder.account(),
                         HeatMapGrids::coarseningNotice(grid, inputs.maximumGridSide), std::move(hears),
                         std::move(twoWay)};
}

}  // namespace kestrova
