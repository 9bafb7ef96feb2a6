#include "relief/ReliefRenderer.h"

#include "relief/Hillshade.h"
#include "relief/HypsometricTint.h"
#include "relief/ParallelRows.h"
#include "relief/ReliefGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <thread>

namespace kestrova {

namespace {

constexpr int largestSidePixels = 8192;
constexpr double radiansPerDegree = std::numbers::pi / 180.0;

// The heights at the pixel centres, row-major, north first; NaN where not held.
struct HeightGrid {
    int width = 0;
    int height = 0;
    std::vector<double> latitudes;
    std::vector<double> longitudes;
    std::vector<double> meters;

    double at(int row, int column) const {
        return meters[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
    }
};

// More exaggeration for coarser pixels, where hills span few pixels: 1 at 6 m a
// pixel, 2 at 24 m, 4 at 96 m, 8 at 384 m, at most 10.
double exaggerationForScale(const HeightGrid& grid) {
    const double centreLatitude = grid.latitudes[grid.latitudes.size() / 2];
    const double columnMeters = grid.width > 1 ? (grid.longitudes[1] - grid.longitudes[0]) * ReliefGrid::metersPerDegree() *
                                                     std::cos(centreLatitude * radiansPerDegree)
                                               : 0.0;
    const double rowMeters =
        grid.height > 1 ? (grid.latitudes.front() - grid.latitudes.back()) / (grid.height - 1) * ReliefGrid::metersPerDegree()
                        : columnMeters;
    const double pixelMeters = (columnMeters + rowMeters) / 2.0;
    return std::clamp(std::sqrt(pixelMeters / 6.0), 1.0, 10.0);
}

// The 3 × 3 heights around (row, column); a neighbour beyond the grid is replaced
// by the nearest row or column inside it, and one not held by the centre height.
std::array<double, 9> neighbourhood(const HeightGrid& grid, int row, int column, int north, int south, int west,
                                    int east) {
    const double centre = grid.at(row, column);
    const std::array<int, 3> rows{north, row, south};
    const std::array<int, 3> columns{west, column, east};
    std::array<double, 9> window{};
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            const double value = grid.at(rows[r], columns[c]);
            window[r * 3 + c] = std::isnan(value) ? centre : value;
        }
    }
    return window;
}

std::uint32_t shadedPixel(double shade, double heightMeters, const ReliefStyle& style, std::uint32_t alpha) {
    if (!style.hypsometricTint) {
        const auto grey = static_cast<std::uint32_t>(std::lround(255.0 * shade));
        return alpha << 24 | grey << 16 | grey << 8 | grey;
    }
    // Flat ground keeps the tint's own colour; slopes toward the sun brighten it.
    const double flatShade = std::max(std::sin(style.sunAltitudeDegrees * radiansPerDegree), 0.05);
    const double factor = 0.2 + 0.8 * shade / flatShade;
    const std::uint32_t tint = hypsometricTint(heightMeters);
    const auto channel = [factor](std::uint32_t value) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(static_cast<double>(value) * factor), 0L, 255L));
    };
    return alpha << 24 | channel(tint >> 16 & 0xFF) << 16 | channel(tint >> 8 & 0xFF) << 8 | channel(tint & 0xFF);
}

void shadeRows(const HeightGrid& grid, const ReliefStyle& style, double exaggeration, int firstRow, int endRow,
               ReliefImage& image) {
    const Hillshade::Sun sun{style.sunAzimuthDegrees, style.sunAltitudeDegrees};
    const auto alpha = static_cast<std::uint32_t>(std::lround(255.0 * std::clamp(style.opacity, 0.0, 1.0)));
    const double metersPerDegree = ReliefGrid::metersPerDegree();
    for (int row = firstRow; row < endRow; ++row) {
        const int north = std::max(row - 1, 0);
        const int south = std::min(row + 1, grid.height - 1);
        const double southToNorth = (grid.latitudes[static_cast<std::size_t>(north)] -
                                     grid.latitudes[static_cast<std::size_t>(south)]) * metersPerDegree;
        const double eastMetersPerDegree = metersPerDegree * std::cos(grid.latitudes[static_cast<std::size_t>(row)] * radiansPerDegree);
        std::uint32_t* out = image.argb.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width);
        for (int column = 0; column < grid.width; ++column) {
            const double centre = grid.at(row, column);
            if (std::isnan(centre)) {
                out[column] = 0;
                continue;
            }
            const int west = std::max(column - 1, 0);
            const int east = std::min(column + 1, grid.width - 1);
            const double westToEast = (grid.longitudes[static_cast<std::size_t>(east)] -
                                       grid.longitudes[static_cast<std::size_t>(west)]) * eastMetersPerDegree;
            const Hillshade::Gradient flat =
                Hillshade::hornGradient(neighbourhood(grid, row, column, north, south, west, east), westToEast, southToNorth);
            const double shade =
                Hillshade::illumination({flat.eastward * exaggeration, flat.northward * exaggeration}, sun);
            out[column] = shadedPixel(shade, centre, style, alpha);
        }
    }
}

}  // namespace

ReliefImage renderRelief(ElevationProviding& heights, const ReliefArea& area, int widthPixels, int heightPixels,
                         const ReliefStyle& style, std::stop_token stop) {
    ReliefImage image;
    image.width = std::clamp(widthPixels, 1, largestSidePixels);
    image.height = std::clamp(heightPixels, 1, largestSidePixels);
    image.argb.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0u);
    if (!ReliefGrid::isDrawable(area)) return image;

    HeightGrid grid;
    grid.width = image.width;
    grid.height = image.height;
    grid.latitudes = ReliefGrid::rowLatitudes(area, grid.height, style.rowSpacing);
    grid.longitudes = ReliefGrid::columnLongitudes(area, grid.width);
    grid.meters.resize(image.argb.size());
    const int threads = style.threadCount > 0 ? style.threadCount
                                              : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    forEachRowBand(grid.height, threads, stop, [&](int firstRow, int endRow) {
        for (int row = firstRow; row < endRow; ++row) {
            const std::span<double> out(grid.meters.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width),
                                        static_cast<std::size_t>(grid.width));
            heights.elevationsAlongParallel(grid.latitudes[static_cast<std::size_t>(row)], grid.longitudes, out);
        }
    });
    if (stop.stop_requested()) return image;

    const double exaggeration = style.verticalExaggeration > 0.0 ? style.verticalExaggeration : exaggerationForScale(grid);
    forEachRowBand(grid.height, threads, stop, [&](int firstRow, int endRow) {
        shadeRows(grid, style, exaggeration, firstRow, endRow, image);
    });
    return image;
}

}  // namespace kestrova
