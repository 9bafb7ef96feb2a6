#pragma once

#include "elevation/GeoPostGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

// Where a block lies in its grid: the first post and how many rows and columns.
struct BlockRect {
    std::int64_t firstRow = 0;
    std::int64_t firstColumn = 0;
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    friend bool operator==(const BlockRect&, const BlockRect&) = default;
};

// A grid is read in blocks of blockSide × blockSide posts (limited to the grid),
// side by side without overlap, so that a file's own tiles of 512, 256 or 1024
// posts (or its strips) are each read for one block only. The four posts around
// a place mostly lie in one block; on a block's last row or column they reach
// into the next. Pure functions.
namespace GridBlocks {
inline constexpr std::int64_t blockSide = 512;
// The number of the block holding post (row, column).
std::int64_t blockOf(const GeoPostGrid& grid, std::int64_t row, std::int64_t column);
// The number of the block holding the north-western post of `place`.
inline std::int64_t blockNumber(const GeoPostGrid& grid, const GridPlace& place) {
    return blockOf(grid, place.row, place.column);
}
// Whether every post that weighs in at `place` lies in the block of its
// north-western post.
inline bool postsInOneBlock(const GridPlace& place) noexcept {
    return (place.rowFraction == 0.0 || (place.row + 1) % blockSide != 0) &&
           (place.columnFraction == 0.0 || (place.column + 1) % blockSide != 0);
}
// The posts of block `number`; empty for a number the grid has no block for.
BlockRect rect(const GeoPostGrid& grid, std::int64_t number);
}  // namespace GridBlocks

// SRTM's bilinear form over the four posts around `place` (north-west,
// north-east, south-west, south-east), weighted as SRTM's tiles weigh theirs; a
// post without weight is not read, so that a hole beside the point does not count;
// none when a hole (NaN) weighs in. Pure.
std::optional<double> bilinearHeight(const GridPlace& place, const std::array<float, 4>& posts) noexcept;

// The heights of a block of a grid's posts, in metres, row by row from the north,
// NaN where the source has no data (a hole). Immutable: safe to read from any
// number of threads.
class HeightBlock {
public:
    // `heights` holds rect.rows × rect.columns values (fewer are read as holes).
    HeightBlock(BlockRect rect, std::vector<float> heights);

    const BlockRect& rect() const noexcept { return rect_; }
    std::size_t byteCount() const noexcept { return heights_.size() * sizeof(float); }

    // The height of post (row, column) of the grid; precondition: the block holds it.
    float post(std::int64_t row, std::int64_t column) const noexcept {
        const std::int64_t at = (row - rect_.firstRow) * rect_.columns + (column - rect_.firstColumn);
        return heights_[static_cast<std::size_t>(at)];
    }

    // The bilinear height at `place` (bilinearHeight over its four posts); none
    // when a post that weighs in is a hole. Precondition: every post that weighs in
    // lies in this block (GridBlocks::postsInOneBlock holds and this is the block
    // GridBlocks::blockNumber names); a post beyond the grid's edge reads the edge.
    std::optional<double> interpolated(const GridPlace& place) const noexcept;

private:
    BlockRect rect_;
    std::vector<float> heights_;
};

}  // namespace kestrova
