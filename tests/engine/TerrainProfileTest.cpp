/*
 * Checks the values a terrain profile derives from its points and antenna heights, and the two
 * ways of cutting it at a point: truncated, which owns its points, and prefix, which refers to
 * those of the original. Both must give the same distance and receiver height for a cut, and both
 * stop the program on an index past the end.
 */
#include "engine/TerrainProfile.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

const TerrainProfile hill{{{0, 120}, {1000, 180}, {2000, 150}, {3000, 90}}, 10.0, 2.0, 27.185};

// An antenna's height above sea level is its end point's ground plus its height above ground: 120
// + 10 = 130 and 90 + 2 = 92. Without points the ground counts as 0.
TEST(TerrainProfile, DerivedHeightsAndDistance) {
    EXPECT_EQ(hill.totalDistanceMeters(), 3000.0);
    EXPECT_EQ(hill.transmitterHeightASL(), 130.0);
    EXPECT_EQ(hill.receiverHeightASL(), 92.0);

    const TerrainProfile empty{{}, 10.0, 2.0, 27.185};
    EXPECT_EQ(empty.totalDistanceMeters(), 0.0);
    EXPECT_EQ(empty.transmitterHeightASL(), 10.0);
    EXPECT_EQ(empty.receiverHeightASL(), 2.0);
}

TEST(TerrainProfile, TruncatedMovesTheReceiverToThePoint) {
    struct Case {
        std::size_t index;
        double totalDistance, receiverASL;
    };
    // The receiver keeps its 2 m above ground wherever the cut falls, so index 2 gives 150 + 2 =
    // 152.
    const Case cases[] = {{0, 0, 122}, {1, 1000, 182}, {2, 2000, 152}, {3, 3000, 92}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const auto owned = hill.truncated(c.index);
        ASSERT_EQ(owned.points.size(), c.index + 1);
        EXPECT_TRUE(std::equal(owned.points.begin(), owned.points.end(), hill.points.begin()));
        EXPECT_EQ(owned.totalDistanceMeters(), c.totalDistance);
        EXPECT_EQ(owned.receiverHeightASL(), c.receiverASL);
        EXPECT_EQ(owned.transmitterHeightASL(), 130.0);
        EXPECT_EQ(owned.frequencyMHz, hill.frequencyMHz);

        const auto view = hill.prefix(c.index);
        // Because the view shares the storage, it must not be used after the profile is gone or
        // its points have been reallocated.
        EXPECT_EQ(view.points.data(), hill.points.data());  // a look, not a copy
        EXPECT_EQ(view.points.size(), c.index + 1);
        EXPECT_EQ(view.totalDistanceMeters(), c.totalDistance);
        EXPECT_EQ(view.receiverHeightASL(), c.receiverASL);
    }
    EXPECT_EQ(hill.truncated(3), hill);
}

TEST(TerrainProfileDeathTest, TruncatingBeyondTheLastPointStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Index 4 equals the number of points and is the first invalid one; in an empty profile even 0
    // is out of range.
    EXPECT_DEATH((void)hill.truncated(4), "out of range");
    EXPECT_DEATH((void)hill.prefix(4), "out of range");
    const TerrainProfile empty{{}, 10.0, 2.0, 27.185};
    EXPECT_DEATH((void)empty.truncated(0), "out of range");
}

}  // namespace
}  // namespace kestrova
