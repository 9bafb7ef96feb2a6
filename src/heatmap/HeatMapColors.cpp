#include "heatmap/HeatMapColors.h"

#include <algorithm>
#include <cmath>

namespace kestrova::HeatMapColors {

namespace {

std::uint8_t channel(double fraction) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

}  // namespace

HeatMapRgba color(double levelDbm, std::span<const CoverageBand> bands) {
    if (bands.empty() || std::isnan(levelDbm)) return {};
    // The strongest band met as strongestBandMet picks it, without copying bands.
    const CoverageBand* band = nullptr;
    double weakest = bands.front().minimumScore;
    double strongest = bands.front().minimumScore;
    for (const CoverageBand& b : bands) {
        weakest = std::min(weakest, b.minimumScore);
        strongest = std::max(strongest, b.minimumScore);
        if (meetsBand(levelDbm, b) && (band == nullptr || b.strength > band->strength)) band = &b;
    }
    if (band == nullptr) return {};
    const double span = strongest + headroomDb - weakest;
    const double rise = span > 0.0 ? std::clamp((levelDbm - weakest) / span, 0.0, 1.0) : 1.0;
    const ColorRGBA& c = band->colorRGBA;
    return {channel(c.r), channel(c.g), channel(c.b),
            channel(weakestOpacity + (strongestOpacity - weakestOpacity) * rise)};
}

HeatMapRgba stationColor(int number) {
    // Hue by the golden angle; saturation and value high enough to show over a map.
    const double hue = std::fmod(static_cast<double>(std::max(number, 1) - 1) * 137.508, 360.0) / 60.0;
    const double value = 0.9;
    const double saturation = 0.75;
    const double chroma = value * saturation;
    const double x = chroma * (1.0 - std::abs(std::fmod(hue, 2.0) - 1.0));
    double r = 0.0, g = 0.0, b = 0.0;
    switch (static_cast<int>(hue)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    const double m = value - chroma;
    return {channel(r + m), channel(g + m), channel(b + m), 255};
}

}  // namespace kestrova::HeatMapColors
