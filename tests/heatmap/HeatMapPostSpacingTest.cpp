// A heat map lies on the terrain's posts where a grid can, on the nearest
// spacing it can otherwise, and says which file's posts it could not follow.
#include "heatmap/HeatMapPostSpacing.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrova {
namespace {

TEST(HeatMapPostSpacing, FollowsTheTerrainWithinTheGridsSpacingsAndOtherwiseTakesTheNearestAndSaysSo) {
    const std::string file = "/data/dem/odd.tif";
    const auto notice = [&](const std::string& told, const std::string& used) {
        return "The terrain file " + file + " has posts " + told + " arc-seconds apart; the heat map lies on posts " +
               used + " arc-seconds apart.";
    };
    const struct {
        const char* what;
        std::optional<TerrainPostSpacing> found;
        HeatMapPostSpacing expected;
    } cases[] = {
        {"the terrain can't tell", std::nullopt, {3.0, ""}},
        {"an SRTM tile", TerrainPostSpacing{1.0}, {1.0, ""}},
        {"the finest", TerrainPostSpacing{0.1, file}, {0.1, ""}},
        {"the coarsest", TerrainPostSpacing{3600.0, file}, {3600.0, ""}},
        {"finer", TerrainPostSpacing{0.00125, file}, {0.1, notice("0.00125", "0.1")}},
        {"coarser", TerrainPostSpacing{5000.0, file}, {3600.0, notice("5000", "3600")}},
        {"none apart", TerrainPostSpacing{0.0, file}, {0.1, notice("0", "0.1")}},
        {"endlessly apart", TerrainPostSpacing{std::numeric_limits<double>::infinity(), file},
         {3600.0, notice("inf", "3600")}},
        {"a tile's odd posts", TerrainPostSpacing{0.01}, {0.1, "The terrain has posts 0.01 arc-seconds apart; the heat "
                                                               "map lies on posts 0.1 arc-seconds apart."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HeatMapPostSpacing spacing = heatMapPostSpacing(c.found);
        EXPECT_EQ(spacing.arcSeconds, c.expected.arcSeconds);
        EXPECT_EQ(spacing.notice, c.expected.notice);
    }
}

}  // namespace
}  // namespace kestrova
