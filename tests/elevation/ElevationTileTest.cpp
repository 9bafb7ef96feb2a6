/*
 * Checks how raw elevation bytes become a square grid of signed samples, and how a height is
 * interpolated between them. Tiles are made from a copy of the bytes, from adopted storage or from
 * bytes shared with an owner, and the three ways must agree on the samples and on which sizes they
 * refuse. Small hand-written grids go through the two helpers below, so the expected heights can
 * be worked out on paper.
 */
#include "elevation/ElevationTile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kestrova {
namespace {

// Narrows each sample to 16 bits and writes the high byte first: 300 becomes 01 2C and -1 becomes
// FF FF. The unsigned step makes the shift bring in zeros for negative samples too.
std::vector<std::uint8_t> bigEndian(const std::vector<int>& samples) {
    std::vector<std::uint8_t> bytes;
    for (int sample : samples) {
        const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    return bytes;
}

ElevationTile makeTile(std::int64_t lat, std::int64_t lon, const std::vector<int>& samples) {
    const auto tile = ElevationTile::fromRawBigEndianData(lat, lon, bigEndian(samples));
    // A gtest ASSERT cannot be used in a function that returns a value, so a bad fixture throws,
    // which fails the test before an empty optional is read.
    if (!tile) throw std::logic_error("fixture is not a square grid");
    return *tile;
}

TEST(ElevationTileTest, SideLengthComesFromTheByteCount) {
    struct Case {
        std::size_t bytes;
        std::optional<std::int64_t> side;
    };
    // A valid count is twice the square of the side: 2 × 1201² = 2,884,802 and 2 × 3601² =
    // 25,934,402. Sixteen bytes give eight samples, which is not a square.
    const Case cases[] = {
        {2'884'802, 1201}, {25'934'402, 3601}, {8, 2},
        {2'884'801, std::nullopt},  // odd
        {2'884'800, std::nullopt},  // 1 442 400 samples, not a square
        {0, std::nullopt},          {2, std::nullopt},  // 1 × 1
        {18, 3},                    {16, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::vector<std::uint8_t> raw(c.bytes, 0x01);
        const auto tile = ElevationTile::fromRawBigEndianData(36, -119, raw);
        ASSERT_EQ(tile.has_value(), c.side.has_value());
        if (!tile) continue;
        EXPECT_EQ(tile->sideLength(), *c.side);
        EXPECT_EQ(tile->swLatitude(), 36);
        EXPECT_EQ(tile->swLongitude(), -119);
    }
}

TEST(ElevationTileTest, SamplesAreBigEndianSignedAndNorthernRowFirst) {
    // Four samples in a 2 × 2 grid: 300 and -1 in the northern row, then the lowest and the
    // highest 16-bit values in the southern row.
    const std::vector<std::uint8_t> raw{0x01, 0x2C, 0xFF, 0xFF, 0x80, 0x00, 0x7F, 0xFF};
    const auto tile = ElevationTile::fromRawBigEndianData(0, 0, raw);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->sample(0, 0), 300);
    EXPECT_EQ(tile->sample(0, 1), -1);
    // Direct access returns the stored value even for -32768, while interpolation reads that value
    // as 0.
    EXPECT_EQ(tile->sample(1, 0), -32768);
    EXPECT_EQ(tile->sample(1, 1), 32767);
    // Row 0 is the northern edge.
    EXPECT_EQ(tile->interpolatedElevation(1.0, 0.0), 300.0);
    EXPECT_EQ(tile->interpolatedElevation(0.0, 1.0), 32767.0);
}

// A cache file's bytes are used where they are, in the storage they were read into
// or in a mapping another owner keeps; that must give exactly the tile that a
// copy gives, including the samples past the last whole 8-byte word, and refuse
// the same byte counts.
TEST(ElevationTileTest, DecodingInPlaceGivesTheSameTileAsDecodingACopy) {
    // Sides 2, 3 and 5, then two refused counts. Both 18 and 50 leave two bytes after the last
    // whole 8-byte word, so the final sample is decoded outside any word-sized step.
    for (const std::size_t bytes : {std::size_t{8}, std::size_t{18}, std::size_t{50}, std::size_t{16}, std::size_t{7}}) {
        SCOPED_TRACE(bytes);
        std::vector<std::uint8_t> raw(bytes);
        // The factor is odd, so no two bytes in a case are equal and a swapped or shifted byte
        // shows up. The first two are 11 and 48, making sample 0 equal to 11 × 256 + 48 = 2864.
        for (std::size_t i = 0; i < bytes; ++i) raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
        // Rounds up so that seven bytes get four elements and the copy below stays within the
        // storage.
        auto storage = std::make_unique<std::int16_t[]>((bytes + 1) / 2);
        std::memcpy(storage.get(), raw.data(), bytes);

        const auto copied = ElevationTile::fromRawBigEndianData(1, 2, raw);
        const auto adopted = ElevationTile::adoptingRawBigEndianData(1, 2, std::move(storage), bytes);
        auto owner = std::make_shared<std::vector<std::uint8_t>>(raw);
        // Taken before the owner is moved. Moving the shared pointer leaves the vector where it
        // is, so the span stays valid.
        const std::span<const std::uint8_t> ownersBytes(*owner);
        auto shared = ElevationTile::sharingRawBigEndianData(1, 2, std::move(owner), ownersBytes);
        ASSERT_EQ(adopted.has_value(), copied.has_value());
        ASSERT_EQ(shared.has_value(), copied.has_value());
        if (!copied) continue;
        ASSERT_EQ(adopted->sideLength(), copied->sideLength());
        ASSERT_EQ(shared->sideLength(), copied->sideLength());
        for (std::int64_t row = 0; row < copied->sideLength(); ++row) {
            for (std::int64_t column = 0; column < copied->sideLength(); ++column) {
                EXPECT_EQ(adopted->sample(row, column), copied->sample(row, column)) << row << "," << column;
                EXPECT_EQ(shared->sample(row, column), copied->sample(row, column)) << row << "," << column;
            }
        }
    }
}

// Shared bytes must be where 16-bit samples can be read; the tile keeps their owner.
TEST(ElevationTileTest, SharedBytesMustBeAlignedAndStayWithTheTile) {
    auto owner = std::make_shared<std::vector<std::uint8_t>>(10, std::uint8_t{1});
    const std::span<const std::uint8_t> bytes(*owner);
    // Eight bytes would be a valid count, so this refusal can come just from the odd starting
    // address.
    EXPECT_FALSE(ElevationTile::sharingRawBigEndianData(0, 0, owner, bytes.subspan(1, 8)));
    const auto tile = ElevationTile::sharingRawBigEndianData(0, 0, owner, bytes.first(8));
    ASSERT_TRUE(tile);
    // A weak pointer adds no ownership, so once the local owner is reset, the tile alone can keep
    // the bytes alive.
    const std::weak_ptr<std::vector<std::uint8_t>> watched = owner;
    owner.reset();
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(tile->sample(1, 1), 0x0101);
}

struct InterpolationCase {
    const char* what;
    std::vector<int> samples;
    double latitude;
    double longitude;
    double expected;
};

// Found by gtest through the parameter's namespace, so a failing case prints its name and not its
// raw bytes.
void PrintTo(const InterpolationCase& c, std::ostream* out) { *out << c.what; }

class ElevationTileInterpolationTest : public ::testing::TestWithParam<InterpolationCase> {};

TEST_P(ElevationTileInterpolationTest, MatchesTheBilinearTable) {
    const InterpolationCase& c = GetParam();
    // The cell spans latitudes 36 to 37 and longitudes 19 to 20. For the quarter point, the
    // northern row gives 125 and the southern row 325 at a quarter of the way east, and a quarter
    // of the way south between them is 175.
    const ElevationTile tile = makeTile(36, 19, c.samples);
    EXPECT_DOUBLE_EQ(tile.interpolatedElevation(c.latitude, c.longitude), c.expected) << c.what;
}

// Samples are listed northern row first, west to east.
INSTANTIATE_TEST_SUITE_P(
    TwoByTwoAndThreeByThree, ElevationTileInterpolationTest,
    ::testing::Values(
        InterpolationCase{"centre", {100, 200, 300, 400}, 36.5, 19.5, 250.0},
        InterpolationCase{"north-west corner", {100, 200, 300, 400}, 37.0, 19.0, 100.0},
        InterpolationCase{"south-west corner", {100, 200, 300, 400}, 36.0, 19.0, 300.0},
        InterpolationCase{"south-east corner", {100, 200, 300, 400}, 36.0, 20.0, 400.0},
        InterpolationCase{"void reads as 0", {100, -32768, 300, 400}, 36.5, 19.5, 200.0},
        InterpolationCase{"below sea level reads as 0", {-1, -200, 0, 400}, 36.5, 19.5, 100.0},
        InterpolationCase{"quarter point", {100, 200, 300, 400}, 36.75, 19.25, 175.0},
        // 3 × 3, g = 2: rows [10 20 30] [40 50 60] [70 80 90].
        InterpolationCase{"last column strip", {10, 20, 30, 40, 50, 60, 70, 80, 90}, 36.75, 19.75, 40.0},
        InterpolationCase{"last row strip", {10, 20, 30, 40, 50, 60, 70, 80, 90}, 36.25, 19.25, 60.0},
        InterpolationCase{"southern edge uses the last row only", {10, 20, 30, 40, 50, 60, 70, 80, 90}, 36.0,
                          19.25, 75.0},
        InterpolationCase{"eastern edge uses the last column only", {10, 20, 30, 40, 50, 60, 70, 80, 90}, 36.75,
                          20.0, 45.0},
        InterpolationCase{"on a sample position", {10, 20, 30, 40, 50, 60, 70, 80, 90}, 36.5, 19.5, 50.0}));

TEST(ElevationTileTest, PointsOutsideTheCellStayInsideTheGrid) {
    // With two intervals per degree, latitude 40 lies at row (37 - 40) × 2 = -6. The expected -170
    // continues the slope between the first two rows: 10 + (40 - 10) × -6.
    const ElevationTile tile = makeTile(36, 19, {10, 20, 30, 40, 50, 60, 70, 80, 90});
    // Out of the caller's contract, but no read may leave the sample array.
    EXPECT_DOUBLE_EQ(tile.interpolatedElevation(40.0, 19.0), 10.0 + (10.0 - 40.0) * 6.0);
    // This point lies at row 14 and column 12 of a grid whose last index is 2, so the exact height
    // has no meaning and a finite one is enough.
    EXPECT_TRUE(std::isfinite(tile.interpolatedElevation(30.0, 25.0)));
    EXPECT_TRUE(std::isnan(tile.interpolatedElevation(std::nan(""), 19.5)));
}

}  // namespace
}  // namespace kestrova
