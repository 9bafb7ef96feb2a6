#include "relief/HypsometricTint.h"

#include <array>
#include <cmath>

namespace kestrova {

namespace {

struct Stop {
    double heightMeters;
    double red, green, blue;
};

constexpr std::array<Stop, 7> stops{{
    {0.0, 112, 160, 96},
    {200.0, 150, 186, 112},
    {600.0, 214, 208, 140},
    {1200.0, 196, 160, 108},
    {2000.0, 160, 120, 88},
    {3000.0, 176, 164, 156},
    {4000.0, 240, 240, 240},
}};

constexpr std::uint32_t seaColour = 0xA8C8E0;

std::uint32_t packed(double red, double green, double blue) {
    const auto channel = [](double value) { return static_cast<std::uint32_t>(std::lround(value)); };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

}  // namespace

std::uint32_t hypsometricTint(double heightMeters) {
    if (!(heightMeters > 0.0)) return seaColour;
    if (heightMeters >= stops.back().heightMeters) {
        return packed(stops.back().red, stops.back().green, stops.back().blue);
    }
    std::size_t upper = 1;
    while (stops[upper].heightMeters <= heightMeters) ++upper;
    const Stop& a = stops[upper - 1];
    const Stop& b = stops[upper];
    const double t = (heightMeters - a.heightMeters) / (b.heightMeters - a.heightMeters);
    return packed(a.red + t * (b.red - a.red), a.green + t * (b.green - a.green), a.blue + t * (b.blue - a.blue));
}

}  // namespace kestrova
