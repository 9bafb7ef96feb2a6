#include "support/SyntheticTerrain.h"

#include <cmath>

namespace kestrova::testing::SyntheticTerrain {

namespace {

// The landscape is a sum of products of a function of latitude and a function of
// longitude, so one tile costs a few trigonometric calls per row and per column.
struct Axis {
    std::vector<double> slow;    // sin(7.3 φ) or cos(5.1 λ)
    std::vector<double> sinRidge;
    std::vector<double> cosRidge;
    std::vector<double> texture;
    std::vector<std::int64_t> arcSeconds;
};

Axis axis(double first, double step, std::int64_t count, bool latitude) {
    Axis a;
    for (std::int64_t i = 0; i < count; ++i) {
        const double degrees = first + static_cast<double>(i) * step;
        const double ridgeArgument = (latitude ? 1.0 : 2.0) * degrees * 41.0;
        a.slow.push_back(latitude ? std::sin(degrees * 7.3) : std::cos(degrees * 5.1));
        a.sinRidge.push_back(std::sin(ridgeArgument));
        a.cosRidge.push_back(std::cos(ridgeArgument));
        a.texture.push_back(std::sin(degrees * (latitude ? 1900.0 : 2300.0)));
        a.arcSeconds.push_back(static_cast<std::int64_t>(std::llround(degrees * 3600.0)));
    }
    return a;
}

}  // namespace

std::vector<std::uint8_t> tileBytes(std::int64_t swLatitude, std::int64_t swLongitude, std::int64_t side) {
    const double step = 1.0 / static_cast<double>(side - 1);
    const Axis rows = axis(static_cast<double>(swLatitude + 1), -step, side, true);
    const Axis columns = axis(static_cast<double>(swLongitude), step, side, false);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(2 * side * side));
    std::size_t at = 0;
    for (std::size_t r = 0; r < rows.slow.size(); ++r) {
        for (std::size_t c = 0; c < columns.slow.size(); ++c) {
            // Voids on a sparse lattice of positions (about one sample in 5000).
            const std::int64_t lattice = rows.arcSeconds[r] * 7919 + columns.arcSeconds[c] * 104729;
            std::int16_t height = -32768;
            if ((lattice % 4999 + 4999) % 4999 != 0) {
                const double hills = 650.0 * rows.slow[r] * columns.slow[c];
                const double ridges =
                    180.0 * (rows.sinRidge[r] * columns.cosRidge[c] + rows.cosRidge[r] * columns.sinRidge[c]);
                const double texture = 12.0 * rows.texture[r] * columns.texture[c];
                height = static_cast<std::int16_t>(std::lround(420.0 + hills + ridges + texture));
            }
            const auto value = static_cast<std::uint16_t>(height);
            bytes[at++] = static_cast<std::uint8_t>(value >> 8);
            bytes[at++] = static_cast<std::uint8_t>(value & 0xFF);
        }
    }
    return bytes;
}

}  // namespace kestrova::testing::SyntheticTerrain
