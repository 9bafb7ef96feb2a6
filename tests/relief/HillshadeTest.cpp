#include "relief/Hillshade.h"
#include "relief/HypsometricTint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kestrova {
namespace {

constexpr double degree = std::numbers::pi / 180.0;

// A plane sampled on a 3 × 3 window `spacing` metres apart, rising `eastward` and
// `northward` metres per metre.
std::array<double, 9> planeWindow(double eastward, double northward, double spacing) {
    std::array<double, 9> window{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            window[static_cast<std::size_t>(row * 3 + column)] =
                100.0 + eastward * (column - 1) * spacing + northward * (1 - row) * spacing;
        }
    }
    return window;
}

TEST(HillshadeTest, HornGradientRecoversThePlaneItWasSampledFrom) {
    const auto gradient = Hillshade::hornGradient(planeWindow(0.3, -0.2, 30.0), 60.0, 60.0);
    EXPECT_NEAR(gradient.eastward, 0.3, 1e-12);
    EXPECT_NEAR(gradient.northward, -0.2, 1e-12);

    const auto unwide = Hillshade::hornGradient(planeWindow(0.3, -0.2, 30.0), 0.0, 60.0);
    EXPECT_EQ(unwide.eastward, 0.0);
    EXPECT_NEAR(unwide.northward, -0.2, 1e-12);
}

struct LitPlane {
    const char* name;
    double slopeDegrees;
    double facingAzimuthDegrees;  // the way the slope faces (downhill)
    double expected;
};

class HillshadeIllumination : public ::testing::TestWithParam<LitPlane> {};

TEST_P(HillshadeIllumination, IsTheCosineOfTheAngleToTheSun) {
    const LitPlane& plane = GetParam();
    // Facing azimuth a means the ground falls toward a: it rises toward a + 180°.
    const double rise = std::tan(plane.slopeDegrees * degree);
    const double facing = plane.facingAzimuthDegrees * degree;
    const Hillshade::Gradient gradient{-rise * std::sin(facing), -rise * std::cos(facing)};
    EXPECT_NEAR(Hillshade::illumination(gradient, Hillshade::Sun{}), plane.expected, 1e-12) << plane.name;
}

INSTANTIATE_TEST_SUITE_P(
    StandardSun, HillshadeIllumination,
    ::testing::Values(LitPlane{"flat", 0.0, 0.0, std::sin(45.0 * degree)},
                      LitPlane{"20° toward the sun", 20.0, 315.0, std::cos(25.0 * degree)},
                      LitPlane{"20° away from the sun", 20.0, 135.0, std::cos(65.0 * degree)},
                      LitPlane{"45° facing the sun squarely", 45.0, 315.0, 1.0},
                      LitPlane{"60° away: in shadow", 60.0, 135.0, 0.0},
                      LitPlane{"30° across the light", 30.0, 45.0, std::cos(30.0 * degree) * std::sin(45.0 * degree)}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(HillshadeTest, NonFiniteGradientGivesDarkness) {
    EXPECT_EQ(Hillshade::illumination({std::nan(""), 0.0}, Hillshade::Sun{}), 0.0);
    EXPECT_EQ(Hillshade::illumination({INFINITY, INFINITY}, Hillshade::Sun{}), 0.0);
}

TEST(HypsometricTintTest, SeaIsBlueAndTheRampClimbsFromGreenToPale) {
    EXPECT_EQ(hypsometricTint(0.0), 0xA8C8E0u);
    EXPECT_EQ(hypsometricTint(-20.0), 0xA8C8E0u);
    EXPECT_EQ(hypsometricTint(std::nan("")), 0xA8C8E0u);
    EXPECT_EQ(hypsometricTint(0.1) >> 8 & 0xFF, 160u);  // green dominates the lowlands
    EXPECT_EQ(hypsometricTint(100.0), 0x83AD68u);       // halfway between the first two stops
    EXPECT_EQ(hypsometricTint(4000.0), 0xF0F0F0u);
    EXPECT_EQ(hypsometricTint(9000.0), 0xF0F0F0u);
}

}  // namespace
}  // namespace kestrova
