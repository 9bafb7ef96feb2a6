// Builds a tile from arbitrary bytes and interpolates at points inside its cell.
// Input: the raw tile, then (read from the end) the corner and two fractions in [0, 1).
// Checks the byte-count rule (a tile exactly for an even count of N x N samples,
// N >= 2) and that every in-cell height lies between the smallest and largest of
// the four surrounding samples, each read as 0 when at or below 0.
#include "elevation/ElevationTile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool isSquareGrid(std::size_t byteCount) {
    if (byteCount % 2 != 0) return false;
    const std::size_t n = byteCount / 2;
    std::size_t side = 0;
    while ((side + 1) * (side + 1) <= n) ++side;
    return side >= 2 && side * side == n;
}

double heightRead(const kestrova::ElevationTile& tile, std::int64_t row, std::int64_t column) {
    return std::max(0.0, static_cast<double>(tile.sample(row, column)));
}

// The grid square around (latitude, longitude), found the way the tile reads it.
std::int64_t gridIndex(double fractional, std::int64_t last) {
    return std::clamp(static_cast<std::int64_t>(std::trunc(fractional)), std::int64_t{0}, last);
}

void checkPoint(const kestrova::ElevationTile& tile, double latitude, double longitude) {
    const std::int64_t last = tile.sideLength() - 1;
    const double g = static_cast<double>(last);
    const std::int64_t r0 = gridIndex(((static_cast<double>(tile.swLatitude()) - latitude) + 1.0) * g, last);
    const std::int64_t c0 = gridIndex((longitude - static_cast<double>(tile.swLongitude())) * g, last);
    const std::int64_t r1 = std::min(r0 + 1, last);
    const std::int64_t c1 = std::min(c0 + 1, last);
    const double corners[] = {heightRead(tile, r0, c0), heightRead(tile, r0, c1), heightRead(tile, r1, c0),
                              heightRead(tile, r1, c1)};
    const double low = *std::min_element(std::begin(corners), std::end(corners));
    const double high = *std::max_element(std::begin(corners), std::end(corners));
    const double height = tile.interpolatedElevation(latitude, longitude);
    const double slack = 1e-9 * std::max(1.0, high);
    if (!(height >= low - slack && height <= high + slack)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::int64_t swLatitude = input.ConsumeIntegralInRange<std::int64_t>(-100'000, 100'000);
    const std::int64_t swLongitude = input.ConsumeIntegralInRange<std::int64_t>(-100'000, 100'000);
    const double latitudeFraction = input.ConsumeProbability<double>();
    const double longitudeFraction = input.ConsumeProbability<double>();
    const std::vector<std::uint8_t> raw = input.ConsumeRemainingBytes<std::uint8_t>();

    const auto tile = kestrova::ElevationTile::fromRawBigEndianData(swLatitude, swLongitude, raw);
    if (tile.has_value() != isSquareGrid(raw.size())) std::abort();
    if (!tile) return 0;
    if (tile->swLatitude() != swLatitude || tile->swLongitude() != swLongitude) std::abort();
    const std::int64_t side = tile->sideLength();
    if (side * side * 2 != static_cast<std::int64_t>(raw.size())) std::abort();
    for (std::int64_t i = 0; i < side * side; ++i) {
        const auto expected = static_cast<std::int16_t>(raw[2 * i] << 8 | raw[2 * i + 1]);
        if (tile->sample(i / side, i % side) != expected) std::abort();
    }

    // The provider picks the cell by flooring, so a point is in [sw, sw + 1) on both axes.
    const double latitude = static_cast<double>(swLatitude) + latitudeFraction;
    const double longitude = static_cast<double>(swLongitude) + longitudeFraction;
    const double cornerPoints[][2] = {{latitude, longitude},
                                      {static_cast<double>(swLatitude), longitude},
                                      {latitude, static_cast<double>(swLongitude)},
                                      {std::nextafter(static_cast<double>(swLatitude + 1), -INFINITY),
                                       std::nextafter(static_cast<double>(swLongitude + 1), -INFINITY)}};
    for (const auto& point : cornerPoints) {
        if (std::floor(point[0]) != static_cast<double>(swLatitude) ||
            std::floor(point[1]) != static_cast<double>(swLongitude)) {
            continue;
        }
        checkPoint(*tile, point[0], point[1]);
    }
    return 0;
}
