// Running sums fast-forwarded a binade at a time: every partial sum the same
// bits as the loop that adds one step at a time, up and down, for post
// spacings the heat map uses, awkward ones, ties and long runs.
#include "itm/RunningSums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace kestrova::itm {
namespace {

// Every partial sum of `steps` additions, compared with the loop's.
void expectLikeTheLoop(double start, double step, std::size_t steps) {
    double looped = start;
    for (std::size_t k = 1; k <= steps; ++k) {
        looped += step;
        ASSERT_EQ(RunningSums::afterSteps(start, step, k), looped)
            << std::hexfloat << "start " << start << ", step " << step << ", after " << k;
    }
}

TEST(ItmRunningSums, MatchTheLoopOverPostSpacings) {
    // One- and three-arc-second posts (north-south and at 36.5° N), round and odd spacings.
    for (double step : {30.87, 92.6, 1852.0 / 60.0, 1852.0 / 20.0, 74.5, 90.0, 10.0, 0.1, 1.0 / 3.0, 1e-3}) {
        expectLikeTheLoop(0.0, step, 700);
        for (int samples : {1, 2, 3, 50, 512, 700}) {
            const double distance = static_cast<double>(samples) * step;
            expectLikeTheLoop(distance, -step, static_cast<std::size_t>(samples));
        }
    }
}

TEST(ItmRunningSums, MatchTheLoopForRandomStartsAndSteps) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 300; ++trial) {
        const double step = std::ldexp(0.5 + 0.5 * unit(random), static_cast<int>(unit(random) * 40.0) - 20);
        const double start = std::ldexp(unit(random), static_cast<int>(unit(random) * 60.0) - 20);
        expectLikeTheLoop(start, step, 300);
        expectLikeTheLoop(start, -step, 300);
    }
}

TEST(ItmRunningSums, TiesToEvenAndStepsTooSmallToCount) {
    const double big = std::ldexp(1.0, 52);  // the doubles are the integers here
    expectLikeTheLoop(big, 0.5, 40);         // every addition a tie, to even
    expectLikeTheLoop(big + 1.0, 0.5, 40);
    expectLikeTheLoop(big, 1.5, 40);         // ties alternating up by one and by two
    expectLikeTheLoop(big + 3.0, -1.5, 40);
    expectLikeTheLoop(big, 0.25, 40);        // lost in rounding
    expectLikeTheLoop(1.0, 1e-17, 40);
    expectLikeTheLoop(1.0, 0.0, 3);
}

TEST(ItmRunningSums, LongRunsCrossManyBinades) {
    double looped = 0.0;
    for (int k = 0; k < 1000000; ++k) looped += 30.87;
    EXPECT_EQ(RunningSums::afterSteps(0.0, 30.87, 1000000), looped);
    double down = looped;
    for (int k = 0; k < 999999; ++k) down -= 30.87;
    EXPECT_EQ(RunningSums::afterSteps(looped, -30.87, 999999), down);
}

}  // namespace
}  // namespace kestrova::itm
