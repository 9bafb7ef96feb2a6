// A pixel's level is the one a single check computes when it follows the
// pixel's own ray: the engine's profile sampler along the ray, the CB model,
// the Irregular Terrain Model or the ground wave over that profile, the
// pattern toward the ray.
#include "heatmap/HeatMapCalculator.h"
#include "heatmap/HeatMapLayout.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"
#include "cb/CBLineOfSightModel.h"
#include "elevation/ElevationTile.h"
#include "engine/CoverageCalculator.h"
#include "engine/TerrainProfileSampler.h"
#include "groundwave/TerrainPath.h"
#include "itm/PointToPoint.h"
#include "support/FakeElevationSources.h"
#include "support/SyntheticTerrain.h"
#include "support/TestWorkerCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kestrova {
namespace {

const GeoCoordinate station{36.52, -118.47};

// The synthetic cell N36W119 on three-arc-second posts, read between posts as
// the SRTM provider reads a tile; the heat map's grid lies on its posts.
std::shared_ptr<ElevationProviding> syntheticCell() {
    auto tile = std::make_shared<ElevationTile>(
        *ElevationTile::fromRawBigEndianData(36, -119, testing::SyntheticTerrain::tileBytes(36, -119, 1201)));
    return std::make_shared<testing::FunctionElevation>(
        [tile](const GeoCoordinate& at) { return tile->interpolatedElevation(at.latitude, at.longitude); });
}

// A horizontal dipole on a mast, heard by vertical whips: a pattern that differs
// between rays, and a polarization loss.
CBSetup dipoleSetup() {
    return CBSetup(CBSetupCategory::base, CBAntennaCatalog::horizontalDipole(), CBGainBasis::realisticEstimate, 30.0,
                   25.0, CBChannels::defaultChannel, CBPolarization::vertical, 30.0);
}

struct ExactnessCase {
    const char* name;
    HeatMapModel model;
};

void PrintTo(const ExactnessCase& c, std::ostream* out) { *out << c.name; }

class HeatMapExactness : public ::testing::TestWithParam<ExactnessCase> {};

TEST_P(HeatMapExactness, APixelsLevelIsTheCheckOfItsOwnRay) {
    const auto terrain = syntheticCell();
    const CBSetup setup = dipoleSetup();
    const SiteParameters site = setup.siteParameters(station, 9.0, 2.0, 0.0);
    HeatMapInputs inputs;
    inputs.model = GetParam().model;
    inputs.postSpacingArcSeconds = 3.0;
    const HeatMapResult result = HeatMapCalculator(testing::workerCount()).compute(setup, site, inputs, *terrain);
    const HeatMapLayout layout(site.location, site.maxAnalysisRangeKm * 1000.0, 3.0);
    ASSERT_EQ(layout.grid(), result.raster.grid);

    const TerrainProfileSampler sampler(terrain);
    itm::ItmParameters itmParameters = inputs.itm;
    itmParameters.transmitterHeightMeters = site.antennaHeightAboveGroundMeters;
    itmParameters.receiverHeightMeters = site.receiverHeightAboveGroundMeters;
    itmParameters.frequencyMHz = site.frequencyMHz;
    itmParameters.polarization = itm::Polarization::horizontal;
    groundwave::TerrainPathInputs groundWaveInputs = inputs.groundWave;
    groundWaveInputs.transmitterHeightMeters = site.antennaHeightAboveGroundMeters;
    groundWaveInputs.receiverHeightMeters = site.receiverHeightAboveGroundMeters;
    groundWaveInputs.frequencyMHz = site.frequencyMHz;
    groundWaveInputs.polarization = groundwave::Polarization::horizontal;

    int withSignal = 0;
    int withoutSignal = 0;
    int underOneKm = 0;
    const HeatMapGrid& grid = result.raster.grid;
    // A table of pixels spread over the disc (every 17th row, every 13th column)
    // and along the station's row, where the nearest lie under 1 km away.
    std::vector<std::pair<int, int>> pixels;
    for (int row = 3; row < grid.rows; row += 17) {
        for (int column = 5; column < grid.columns; column += 13) pixels.emplace_back(row, column);
    }
    const int stationRow = static_cast<int>(std::lround((grid.latitude(0) - station.latitude) / grid.spacingDegrees));
    for (int column = 0; column < grid.columns; column += 3) pixels.emplace_back(stationRow, column);
    for (const auto& [row, column] : pixels) {
        {
            const std::optional<HeatMapPixelPath> path = layout.pixelPath(row, column);
            if (!path) continue;
            SCOPED_TRACE(::testing::Message() << row << ", " << column << ": " << *path);
            const SiteParameters towardRay =
                CoverageCalculator::bearingParameters(site, setup.gainOffsetDb(path->bearingDegrees));
            double expected = std::nan("");
            if (GetParam().model == HeatMapModel::cbLineOfSight) {
                // The ray's nearer samples, then the pixel's post.
                const int interior = path->interiorSamples;
                TerrainProfile profile = sampler.sampleProfile(
                    station, path->bearingDegrees, std::max(interior, 1) * path->stepMeters, std::max(interior, 1) + 1,
                    site.antennaHeightAboveGroundMeters, site.receiverHeightAboveGroundMeters, site.frequencyMHz);
                profile.points.resize(static_cast<std::size_t>(interior) + 1);
                profile.points.push_back({path->distanceMeters, terrain->elevationMeters(path->post)});
                const double score = CBLineOfSightModel{}.evaluate(profile, towardRay);
                if (score != CBLineOfSightModel::blockedScore) expected = score;
            } else if (GetParam().model == HeatMapModel::groundWave) {
                // Every sample its own prefix; the station's own sample takes the first.
                const int samples = std::max(path->nearestSample, 1);
                const TerrainProfile profile = sampler.sampleProfile(
                    station, path->bearingDegrees, samples * path->stepMeters, samples + 1,
                    site.antennaHeightAboveGroundMeters, site.receiverHeightAboveGroundMeters, site.frequencyMHz);
                std::vector<double> heights;
                for (const TerrainProfilePoint& point : profile.points) heights.push_back(point.groundElevationMeters);
                const double loss = groundwave::terrainPathLoss(heights, path->stepMeters, groundWaveInputs).lossDb;
                const double radiated = CBLineOfSightModel{}.evaluate(TerrainProfile{{{0.0, 0.0}}}, towardRay);
                expected = radiated - loss;
            } else {
                // Nearer than 1 km, the ray's first kilometre, as a coverage sample takes it.
                const int samples = std::max(path->nearestSample,
                                             static_cast<int>(std::ceil(1000.0 / path->stepMeters - 1e-9)));
                underOneKm += path->distanceMeters < 1000.0;
                const TerrainProfile profile = sampler.sampleProfile(
                    station, path->bearingDegrees, samples * path->stepMeters, samples + 1,
                    site.antennaHeightAboveGroundMeters, site.receiverHeightAboveGroundMeters, site.frequencyMHz);
                std::vector<double> heights;
                for (const TerrainProfilePoint& point : profile.points) heights.push_back(point.groundElevationMeters);
                const double loss =
                    itm::predictPointToPoint({heights, path->stepMeters}, itmParameters).basicTransmissionLossDb;
                const double radiated = CBLineOfSightModel{}.evaluate(TerrainProfile{{{0.0, 0.0}}}, towardRay);
                expected = radiated - loss;
            }
            const float level = result.raster.level(row, column);
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(level)) << level;
                ++withoutSignal;
            } else {
                EXPECT_NEAR(level, expected, 1e-3);
                ++withSignal;
            }
        }
    }
    // The table holds both kinds of pixel with the CB model, and pixels nearer
    // than the shortest path the Irregular Terrain Model takes.
    EXPECT_GT(withSignal, 10);
    if (GetParam().model != HeatMapModel::groundWave) {
        EXPECT_GT(GetParam().model == HeatMapModel::itm ? underOneKm : withoutSignal, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, HeatMapExactness,
                         ::testing::Values(ExactnessCase{"CBLineOfSight", HeatMapModel::cbLineOfSight},
                                           ExactnessCase{"Itm", HeatMapModel::itm},
                                           ExactnessCase{"GroundWave", HeatMapModel::groundWave}),
                         [](const ::testing::TestParamInfo<ExactnessCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
