#include "elevation/ElevationTile.h"
#include "elevation/FootprintIndex.h"
#include "elevation/GeoPostGrid.h"
#include "elevation/HeightBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace kestrova {
namespace {

// 11 × 11 posts, 0.1° apart, on the corners and inner lines of cell N36W119.
const GeoPostGrid cellGrid{37.0, -119.0, 0.1, 0.1, 11, 11};

TEST(GeoPostGridTest, PlacesPointsAmongThePostsAndOnlyWithinTheGrid) {
    struct Case {
        const char* name;
        GeoCoordinate at;
        std::optional<GridPlace> place;
    };
    const Case cases[] = {
        {"north-western post", {37.0, -119.0}, GridPlace{0, 0, 0.0, 0.0}},
        {"between posts", {36.975, -118.925}, GridPlace{0, 0, 0.25, 0.75}},
        {"south-eastern post, as the last square's far corner", {36.0, -118.0}, GridPlace{9, 9, 1.0, 1.0}},
        {"half a step beyond the north-west: the outer posts", {37.04, -119.04}, GridPlace{0, 0, 0.0, 0.0}},
        {"half a step beyond the south-east", {35.96, -117.96}, GridPlace{9, 9, 1.0, 1.0}},
        {"a turn to the east", {36.975, 241.075}, GridPlace{0, 0, 0.25, 0.75}},
        {"north of the grid", {37.06, -118.5}, std::nullopt},
        {"east of the grid", {36.5, -117.94}, std::nullopt},
        {"not a position", {std::numeric_limits<double>::quiet_NaN(), -118.5}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<GridPlace> place = placeInGrid(cellGrid, c.at);
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.name;
        if (!place) continue;
        EXPECT_EQ(place->row, c.place->row) << c.name;
        EXPECT_EQ(place->column, c.place->column) << c.name;
        EXPECT_NEAR(place->rowFraction, c.place->rowFraction, 1e-9) << c.name;
        EXPECT_NEAR(place->columnFraction, c.place->columnFraction, 1e-9) << c.name;
    }
    EXPECT_EQ(cellGrid.bounds(), (GeoPostGrid::Bounds{35.95, -119.05, 37.05, -117.95}));
}

TEST(GeoPostGridTest, ASinglePostGridAnswersWithItsPostAcrossItsCell) {
    const GeoPostGrid one{10.0, 20.0, 0.5, 0.5, 1, 1};
    EXPECT_EQ(placeInGrid(one, {10.2, 19.8}), (GridPlace{0, 0, 0.0, 0.0}));
    EXPECT_EQ(placeInGrid(one, {10.3, 20.0}), std::nullopt);
}

// Blocks lie side by side, 512 posts a side as a file's own tiles do; the posts
// that weigh in at a place lie in one block except on a block's last row or column.
TEST(GridBlocksTest, BlocksTileTheGridAndAPlaceOnABlocksEdgeReachesIntoTheNext) {
    const GeoPostGrid grid{60.0, 10.0, 0.001, 0.002, 1200, 1030};
    struct Case {
        GridPlace place;
        bool inOneBlock;
    };
    const Case cases[] = {
        {{0, 0, 0.5, 0.5}, true},          {{510, 510, 0.9, 0.9}, true},
        {{511, 300, 0.5, 0.0}, false},     {{511, 300, 0.0, 0.7}, true},
        {{300, 511, 0.0, 0.7}, false},     {{511, 511, 1.0, 1.0}, false},
        {{512, 512, 0.3, 0.3}, true},      {{1198, 1028, 1.0, 1.0}, true},
    };
    for (const Case& c : cases) {
        const GridPlace& place = c.place;
        const BlockRect rect = GridBlocks::rect(grid, GridBlocks::blockNumber(grid, place));
        EXPECT_LE(rect.firstRow, place.row) << place.row << "," << place.column;
        EXPECT_LE(rect.firstColumn, place.column) << place.row << "," << place.column;
        EXPECT_GT(rect.firstRow + rect.rows, place.row) << place.row << "," << place.column;
        EXPECT_GT(rect.firstColumn + rect.columns, place.column) << place.row << "," << place.column;
        EXPECT_EQ(GridBlocks::postsInOneBlock(place), c.inOneBlock) << place.row << "," << place.column;
    }
    EXPECT_EQ(GridBlocks::rect(grid, 0), (BlockRect{0, 0, 512, 512}));
    EXPECT_EQ(GridBlocks::blockOf(grid, 512, 511), 3);
    // The last block is cut at the grid's edge; a number past the last block names nothing.
    EXPECT_EQ(GridBlocks::rect(grid, 8), (BlockRect{1024, 1024, 176, 6}));
    EXPECT_EQ(GridBlocks::rect(grid, 9), BlockRect{});
}

// The .hgt bytes of an 11 × 11 tile of heights that vary in both directions.
std::vector<std::uint8_t> rollingTileBytes(std::vector<float>& heights) {
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 11; ++column) {
            const auto h = static_cast<std::int16_t>(100 + 37 * row + 11 * column + (row * column) % 7 * 13);
            heights.push_back(h);
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(h) >> 8));
            bytes.push_back(static_cast<std::uint8_t>(h & 0xFF));
        }
    }
    return bytes;
}

TEST(HeightBlockTest, InterpolatesAsAnSRTMTileOnTheSamePosts) {
    std::vector<float> heights;
    const auto tile = ElevationTile::fromRawBigEndianData(36, -119, rollingTileBytes(heights));
    ASSERT_TRUE(tile.has_value());
    const HeightBlock block(GridBlocks::rect(cellGrid, 0), heights);
    for (double latitude = 36.0; latitude <= 37.0; latitude += 0.0137) {
        for (double longitude = -119.0; longitude <= -118.0; longitude += 0.0191) {
            const std::optional<GridPlace> place = placeInGrid(cellGrid, {latitude, longitude});
            ASSERT_TRUE(place.has_value());
            const std::optional<double> height = block.interpolated(*place);
            ASSERT_TRUE(height.has_value());
            EXPECT_NEAR(*height, tile->interpolatedElevation(latitude, longitude), 1e-9)
                << latitude << "," << longitude;
        }
    }
}

TEST(HeightBlockTest, AHoleCountsOnlyWhereItWeighsIn) {
    std::vector<float> heights(121, 100.0f);
    heights[2 * 11 + 2] = std::numeric_limits<float>::quiet_NaN();  // the post at 36.8, -118.8
    const HeightBlock block(GridBlocks::rect(cellGrid, 0), heights);
    const auto heightAt = [&](double latitude, double longitude) {
        return block.interpolated(*placeInGrid(cellGrid, {latitude, longitude}));
    };
    EXPECT_EQ(heightAt(36.85, -118.85), std::nullopt);  // in a square around the hole
    EXPECT_EQ(heightAt(36.75, -118.75), std::nullopt);
    EXPECT_EQ(heightAt(36.8, -118.8), std::nullopt);    // on it
    EXPECT_NEAR(heightAt(36.95, -118.8).value_or(-1.0), 100.0, 1e-9);   // the square north: no weight on it
    EXPECT_NEAR(heightAt(36.85, -118.65).value_or(-1.0), 100.0, 1e-9);  // a square away
    // Exactly on the post west of it (placed exactly, as coordinates in tenths are not):
    // the hole is one of the four posts but weighs nothing.
    EXPECT_NEAR(block.interpolated({2, 1, 0.0, 0.0}).value_or(-1.0), 100.0, 1e-9);
}

TEST(FootprintIndexTest, NamesTheFilesMeetingACellInOrder) {
    const FootprintIndex index({{60.5, 10.5, 61.5, 11.5}, {60.9, 10.9, 61.1, 11.1}, {-1.0, 179.5, 1.0, 180.5}});
    const auto files = [&](double latitude, double longitude) {
        const auto around = index.filesAround({latitude, longitude});
        return std::vector<std::uint32_t>(around.begin(), around.end());
    };
    EXPECT_EQ(files(61.2, 11.2), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(files(60.7, 10.7), (std::vector<std::uint32_t>{0, 1}));  // the cells, not the footprints
    EXPECT_EQ(files(62.2, 11.2), std::vector<std::uint32_t>{});
    EXPECT_EQ(files(0.5, -179.7), std::vector<std::uint32_t>{2});  // over the antimeridian
    EXPECT_EQ(files(std::numeric_limits<double>::infinity(), 0.0), std::vector<std::uint32_t>{});
}

}  // namespace
}  // namespace kestrova
