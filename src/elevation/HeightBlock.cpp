#include "elevation/HeightBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrova {

namespace GridBlocks {

namespace {

std::int64_t blocksAcross(std::int64_t posts) { return posts <= 1 ? 1 : (posts + blockSide - 1) / blockSide; }

}  // namespace

std::int64_t blockOf(const GeoPostGrid& grid, std::int64_t row, std::int64_t column) {
    return (row / blockSide) * blocksAcross(grid.columns) + column / blockSide;
}

BlockRect rect(const GeoPostGrid& grid, std::int64_t number) {
    const std::int64_t across = blocksAcross(grid.columns);
    if (number < 0 || number >= across * blocksAcross(grid.rows) || grid.rows < 1 || grid.columns < 1) return {};
    const std::int64_t firstRow = number / across * blockSide;
    const std::int64_t firstColumn = number % across * blockSide;
    return {firstRow, firstColumn, std::min(blockSide, grid.rows - firstRow),
            std::min(blockSide, grid.columns - firstColumn)};
}

}  // namespace GridBlocks

std::optional<double> bilinearHeight(const GridPlace& place, const std::array<float, 4>& posts) noexcept {
    const double fr = place.rowFraction;
    const double fc = place.columnFraction;
    const auto post = [](double weight, float value) { return weight > 0.0 ? double(value) : 0.0; };
    const double v00 = post((1.0 - fr) * (1.0 - fc), posts[0]);
    const double v01 = post((1.0 - fr) * fc, posts[1]);
    const double v10 = post(fr * (1.0 - fc), posts[2]);
    const double v11 = post(fr * fc, posts[3]);
    // SRTM's bilinear form, term for term.
    const double h = (1.0 - fr) * ((1.0 - fc) * v00 + fc * v01) + fr * ((1.0 - fc) * v10 + fc * v11);
    if (std::isnan(h)) return std::nullopt;
    return h;
}

HeightBlock::HeightBlock(BlockRect rect, std::vector<float> heights) : rect_(rect), heights_(std::move(heights)) {
    heights_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, rect_.rows * rect_.columns)),
                    std::numeric_limits<float>::quiet_NaN());
}

std::optional<double> HeightBlock::interpolated(const GridPlace& place) const noexcept {
    if (heights_.empty()) return std::nullopt;
    // The four posts, limited to the block: a post without weight past its edge reads the edge.
    const std::int64_t lastRow = std::max<std::int64_t>(0, rect_.rows - 1);
    const std::int64_t lastColumn = std::max<std::int64_t>(0, rect_.columns - 1);
    const std::int64_t r0 = std::clamp<std::int64_t>(place.row - rect_.firstRow, 0, lastRow);
    const std::int64_t c0 = std::clamp<std::int64_t>(place.column - rect_.firstColumn, 0, lastColumn);
    const std::size_t top = static_cast<std::size_t>(r0 * rect_.columns);
    const std::size_t bottom = static_cast<std::size_t>(std::min(r0 + 1, lastRow) * rect_.columns);
    const auto left = static_cast<std::size_t>(c0);
    const auto right = static_cast<std::size_t>(std::min(c0 + 1, lastColumn));
    return bilinearHeight(place, {heights_[top + left], heights_[top + right], heights_[bottom + left],
                                  heights_[bottom + right]});
}

}  // namespace kestrova
