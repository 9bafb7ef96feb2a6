#include "heatmap/HeatMapPostSpacing.h"

#include "base/TextFormat.h"
#include "heatmap/HeatMapGrid.h"
#include "heatmap/HeatMapInputs.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

HeatMapPostSpacing heatMapPostSpacing(const std::optional<TerrainPostSpacing>& found) {
    if (!found) return {fallbackPostSpacingArcSeconds, {}};
    const double told = found->arcSeconds;
    const double usable = std::isnan(told) ? fallbackPostSpacingArcSeconds
                                           : std::clamp(told, HeatMapGrids::finestPostSpacingArcSeconds,
                                                        HeatMapGrids::coarsestPostSpacingArcSeconds);
    if (usable == told) return {usable, {}};
    const std::string source = found->file.empty() ? "The terrain" : "The terrain file " + found->file.string();
    return {usable, source + " has posts " + TextFormat::general(told)
                        + " arc-seconds apart; the heat map lies on posts " + TextFormat::general(usable)
                        + " arc-seconds apart."};
}

}  // namespace kestrova
