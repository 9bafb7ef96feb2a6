#pragma once

#include "cb/CBSetup.h"
#include "engine/SiteParameters.h"
#include "heatmap/HeatMapGrid.h"
#include "groundwave/TerrainPathInputs.h"
#include "itm/ItmParameters.h"

namespace kestrova {

// The prediction model a heat map scores its pixels with.
enum class HeatMapModel {
    cbLineOfSight,  // the CB line-of-sight model: the coverage run's own
    itm,            // the Irregular Terrain Model, point to point
    groundWave,     // the ground wave of ITU-R P.368 over the terrain
};

// The terrain's post spacing, in arc-seconds, to assume when its source can't
// tell: three-arc-second posts.
inline constexpr double fallbackPostSpacingArcSeconds = 3.0;

// What a heat map needs besides the station: the model, its settings and the
// terrain's post spacing. Plain value: safe to copy between threads.
struct HeatMapInputs {
    HeatMapModel model = HeatMapModel::cbLineOfSight;
    // For HeatMapModel::itm: climate, ground, refractivity, variability mode and
    // quantiles (median settings by default). The antenna heights, the frequency
    // and the polarization come from the station and are set over these.
    itm::ItmParameters itm;
    // For HeatMapModel::groundWave: the ground and N_0; the antenna heights,
    // the frequency and the polarization come from the station likewise.
    groundwave::TerrainPathInputs groundWave;
    // Of the elevation data: 1 for one-arc-second tiles, 3 for three-arc-second ones.
    double postSpacingArcSeconds = 1.0;
    int maximumGridSide = HeatMapGrids::maximumSide;

    friend bool operator==(const HeatMapInputs&, const HeatMapInputs&) = default;
};

// The inputs of a station's heat map: the model its setup predicts with, and for
// the Irregular Terrain Model the setup's ground and climate, for the ground
// wave its ground, as its coverage run takes them. Pure function: thread-safe.
HeatMapInputs heatMapInputs(const CBSetup& setup, const SiteParameters& site, double postSpacingArcSeconds);

}  // namespace kestrova
