#include "ui/map/LegendRows.h"

#include "cb/CBBands.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

CoverageBand band(const std::string& id, int strength, double alpha) {
    return CoverageBand{id, id + " label", strength, 0.0, ColorRGBA{0.2, 0.4, 0.6, alpha}};
}

std::vector<std::string> labels(const std::vector<LegendRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.label);
    return out;
}

TEST(LegendRows, SwatchesAreMoreOpaqueThanTheWedgesUpToFull) {
    const struct {
        double band;
        double swatch;
    } cases[] = {{0.0, 0.4}, {0.35, 0.75}, {0.45, 0.85}, {0.6, 1.0}, {0.7, 1.0}, {1.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        EXPECT_NEAR(LegendRows::swatchOpacity(c.band), c.swatch, 1e-12);
    }
}

TEST(LegendRows, CBBandsAreListedStrongestFirstWithRaisedOpacity) {
    const auto& all = CBBands::all();
    const auto rows = LegendRows::rows({all.begin(), all.end()});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(labels(rows), (std::vector<std::string>{CBBands::strong().label, CBBands::good().label,
                                                      CBBands::marginal().label}));
    EXPECT_NEAR(rows[0].swatch.a, 0.85, 1e-12);
    EXPECT_NEAR(rows[1].swatch.a, 0.8, 1e-12);
    EXPECT_NEAR(rows[2].swatch.a, 0.75, 1e-12);
    EXPECT_EQ(rows[0].swatch.r, CBBands::strong().colorRGBA.r);
}

TEST(LegendRows, EqualStrengthsKeepTheirOrderAndNoBandsGiveNoRows) {
    EXPECT_TRUE(LegendRows::rows({}).empty());
    const auto rows = LegendRows::rows({band("a", 1, 0.1), band("b", 2, 0.1), band("c", 1, 0.1), band("d", 2, 0.1)});
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"b label", "d label", "a label", "c label"}));
}

}  // namespace
}  // namespace kestrova
