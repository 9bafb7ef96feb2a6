#include "relief/ReliefRenderer.h"

#include "engine/FanOut.h"
#include "engine/WorkerCount.h"
#include "engine/WorkerPool.h"
#include "relief/Hillshade.h"
#include "relief/HypsometricTint.h"
#include "relief/ReliefGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kestrova {

namespace {

constexpr int largestSidePixels = 8192;
constexpr int rowsPerBand = 8;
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

// The automatic exaggeration for the grid's mean pixel size.
double exaggerationForScale(const HeightGrid& grid) {
    const double centreLatitude = grid.latitudes[grid.latitudes.size() / 2];
    const double columnMeters = grid.width > 1 ? (grid.longitudes[1] - grid.longitudes[0]) * ReliefGrid::metersPerDegree() *
                                                     std::cos(centreLatitude * radiansPerDegree)
                                               : 0.0;
    const double rowMeters =
        grid.height > 1 ? (grid.latitudes.front() - grid.latitudes.back()) / (grid.height - 1) * ReliefGrid::metersPerDegree()
                        : columnMeters;
    return automaticExaggeration((columnMeters + rowMeters) / 2.0);
}

// The 3 × 3 heights around a pixel from its row and the rows north and south of
// it (the same row at an edge), at columns west, centre and east; a height not
// held is replaced by the centre's.
std::array<double, 9> neighbourhood(const double* north, const double* centreRow, const double* south, int west,
                                    int column, int east) {
    std::array<double, 9> window{north[west],     north[column],     north[east],
                                 centreRow[west], centreRow[column], centreRow[east],
                                 south[west],     south[column],     south[east]};
    double sum = 0.0;
    for (const double height : window) sum += height;
    if (std::isnan(sum)) {
        for (double& height : window) {
            if (std::isnan(height)) height = centreRow[column];
        }
    }
    return window;
}

// The tint of every whole metre from 0 to the top of the ramp, looked up per pixel.
class TintTable {
public:
    TintTable() : colours_(tableSize) {
        for (std::size_t metre = 0; metre < tableSize; ++metre) colours_[metre] = hypsometricTint(static_cast<double>(metre));
        colours_[0] = hypsometricTint(0.0);  // sea level and below
    }
    std::uint32_t operator()(double heightMeters) const {
        if (!(heightMeters > 0.0)) return colours_[0];
        if (heightMeters >= static_cast<double>(tableSize - 1)) return colours_[tableSize - 1];
        // Ground just above sea level keeps the land colour of its first metre.
        return colours_[std::max<std::size_t>(static_cast<std::size_t>(heightMeters), 1)];
    }

private:
    static constexpr std::size_t tableSize = 4001;
    std::vector<std::uint32_t> colours_;
};

// How shades become pixels, worked out once per picture.
struct Painting {
    Hillshade::SunVector sun;
    std::uint32_t alpha = 0;
    bool tinted = true;
    // Tint brightness: flat ground keeps the tint's own colour, slopes toward the sun brighten it.
    double flatShade = 1.0;
    double exaggeration = 1.0;
    TintTable tints;

    Painting(const ReliefStyle& style, double exaggeration)
        : sun(Hillshade::towardSun({style.sunAzimuthDegrees, style.sunAltitudeDegrees})),
          alpha(static_cast<std::uint32_t>(255.0 * std::clamp(style.opacity, 0.0, 1.0) + 0.5)),
          tinted(style.hypsometricTint),
          flatShade(std::max(std::sin(style.sunAltitudeDegrees * radiansPerDegree), 0.05)),
          exaggeration(exaggeration) {}

    std::uint32_t pixel(double shade, double heightMeters) const {
        // Values are never negative, so adding a half and truncating rounds them.
        if (!tinted) {
            const auto grey = static_cast<std::uint32_t>(255.0 * shade + 0.5);
            return alpha << 24 | grey << 16 | grey << 8 | grey;
        }
        const double factor = 0.2 + 0.8 * shade / flatShade;
        const std::uint32_t tint = tints(heightMeters);
        const auto channel = [factor](std::uint32_t value) {
            return std::min(static_cast<std::uint32_t>(static_cast<double>(value) * factor + 0.5), 255u);
        };
        return alpha << 24 | channel(tint >> 16 & 0xFF) << 16 | channel(tint >> 8 & 0xFF) << 8 | channel(tint & 0xFF);
    }
};

void shadeRows(const HeightGrid& grid, const Painting& painting, int firstRow, int endRow, ArgbImage& image) {
    const double metersPerDegree = ReliefGrid::metersPerDegree();
    const auto rowOf = [&grid](int row) {
        return grid.meters.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width);
    };
    const auto longitude = [&grid](int column) { return grid.longitudes[static_cast<std::size_t>(column)]; };
    for (int row = firstRow; row < endRow; ++row) {
        const int north = std::max(row - 1, 0);
        const int south = std::min(row + 1, grid.height - 1);
        const double southToNorth = (grid.latitudes[static_cast<std::size_t>(north)] -
                                     grid.latitudes[static_cast<std::size_t>(south)]) * metersPerDegree;
        const double eastMetersPerDegree = metersPerDegree * std::cos(grid.latitudes[static_cast<std::size_t>(row)] * radiansPerDegree);
        const double* const northRow = rowOf(north);
        const double* const centreRow = rowOf(row);
        const double* const southRow = rowOf(south);
        std::uint32_t* const out = image.argb.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width);
        for (int column = 0; column < grid.width; ++column) {
            const double centre = centreRow[column];
            if (std::isnan(centre)) {
                out[column] = 0;
                continue;
            }
            const int west = std::max(column - 1, 0);
            const int east = std::min(column + 1, grid.width - 1);
            const double westToEast = (longitude(east) - longitude(west)) * eastMetersPerDegree;
            const Hillshade::Gradient slope = Hillshade::hornGradient(
                neighbourhood(northRow, centreRow, southRow, west, column, east), westToEast, southToNorth);
            const double shade = Hillshade::illumination(
                {slope.eastward * painting.exaggeration, slope.northward * painting.exaggeration}, painting.sun);
            out[column] = painting.pixel(shade, centre);
        }
    }
}

}  // namespace

// More exaggeration for coarser pixels, where hills span few pixels.
double automaticExaggeration(double pixelMeters) { return std::clamp(std::sqrt(pixelMeters / 6.0), 1.0, 10.0); }

ArgbImage renderRelief(ElevationProviding& heights, const GeoArea& area, int widthPixels, int heightPixels,
                       const ReliefStyle& style, std::stop_token stop, WorkerPool* helpers) {
    ArgbImage image;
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

    // Bands of rows, each written by one thread only.
    WorkerPool alone;  // never asked for a thread: the calling thread does every band
    WorkerPool& pool = helpers ? *helpers : alone;
    const int threads = !helpers ? 1 : style.threadCount > 0 ? style.threadCount : defaultWorkerCount(nullptr);
    const int bands = (grid.height + rowsPerBand - 1) / rowsPerBand;
    const auto forEachBand = [&](const auto& rows) {
        runFanOut(pool, threads, bands, stop, [&](int band, const std::stop_token&) {
            rows(band * rowsPerBand, std::min(grid.height, (band + 1) * rowsPerBand));
        });
    };

    forEachBand([&](int firstRow, int endRow) {
        for (int row = firstRow; row < endRow; ++row) {
            const std::span<double> out(grid.meters.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width),
                                        static_cast<std::size_t>(grid.width));
            heights.elevationsAlongParallel(grid.latitudes[static_cast<std::size_t>(row)], grid.longitudes, out);
        }
    });

    const Painting painting(style, style.verticalExaggeration > 0.0 ? style.verticalExaggeration
                                                                    : exaggerationForScale(grid));
    forEachBand([&](int firstRow, int endRow) { shadeRows(grid, painting, firstRow, endRow, image); });
    return image;
}

}  // namespace kestrova
