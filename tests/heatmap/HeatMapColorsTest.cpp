#include "heatmap/HeatMapColors.h"

#include "cb/CBBands.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrova {
namespace {

TEST(HeatMapColors, TheStrongestBandMetGivesTheColourAndStrongerLevelsAreMoreOpaque) {
    const auto& bands = CBBands::all();
    const HeatMapRgba marginal{242, 140, 26, 0};
    const HeatMapRgba good{242, 217, 26, 0};
    const HeatMapRgba strong{38, 191, 64, 0};
    struct Case {
        double level;
        HeatMapRgba rgb;  // alpha checked apart
        std::uint8_t alpha;
    };
    const Case cases[] = {
        {-109.0, marginal, 89},  // the weakest band's minimum: weakest opacity
        {-91.01, marginal, 0},   // alpha between, checked by order below
        {-91.0, good, 0},
        // The strongest band's minimum lies 36 of the 56 dB between the weakest
        // band's minimum and full strength: 0.35 + 0.5 × 36 / 56 of 255.
        {-73.0, strong, 171},
        {-53.0, strong, 217},  // 20 dB above the strongest band's minimum: strongest opacity
        {-10.0, strong, 217},
    };
    std::uint8_t previous = 0;
    for (const Case& c : cases) {
        const HeatMapRgba color = HeatMapColors::color(c.level, bands);
        EXPECT_EQ((HeatMapRgba{color.r, color.g, color.b, 0}), c.rgb) << c.level;
        if (c.alpha != 0) {
            EXPECT_EQ(color.a, c.alpha) << c.level;
        }
        EXPECT_GE(color.a, previous) << c.level;
        previous = color.a;
    }
}

TEST(HeatMapColors, NothingIsDrawnBelowMarginalOrWithoutSignal) {
    const auto& bands = CBBands::all();
    for (const double level : {-109.01, -200.0, std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(HeatMapColors::color(level, bands), HeatMapRgba{}) << level;
    }
    EXPECT_EQ(HeatMapColors::color(-50.0, {}), HeatMapRgba{});
}

}  // namespace
}  // namespace kestrova
