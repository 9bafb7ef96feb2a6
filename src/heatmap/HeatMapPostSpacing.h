#pragma once

#include "elevation/PostSpacing.h"

#include <optional>
#include <string>

namespace kestrova {

// The posts a heat map lies on: their spacing in arc-seconds, and one line when
// it is not the terrain's own (empty otherwise). A plain value.
struct HeatMapPostSpacing {
    double arcSeconds = 0.0;
    std::string notice;
    friend bool operator==(const HeatMapPostSpacing&, const HeatMapPostSpacing&) = default;
};

// The spacing of the terrain's posts under the station, `found`, as a heat map
// can lie on it: limited to HeatMapGrids' finest and coarsest spacings, with a
// line naming the file whose spacing lies beyond them, e.g. "The terrain file
// /data/dem/odd.tif has posts 0.001 arc-seconds apart; the heat map lies on posts
// 0.1 arc-seconds apart."; fallbackPostSpacingArcSeconds, without a line, when the
// terrain can't tell. Pure: thread-safe.
HeatMapPostSpacing heatMapPostSpacing(const std::optional<TerrainPostSpacing>& found);

}  // namespace kestrova
