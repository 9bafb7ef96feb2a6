#pragma once

#include "engine/CoverageBand.h"

#include <cstdint>
#include <span>

namespace kestrova {

// One pixel's colour, 0...255 per channel, not premultiplied. Plain value.
struct HeatMapRgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const HeatMapRgba&, const HeatMapRgba&) = default;
};

// How a heat map is coloured. Pure functions: thread-safe.
namespace HeatMapColors {

inline constexpr double weakestOpacity = 0.35;
inline constexpr double strongestOpacity = 0.85;
// Above the strongest band's minimum by this much, a level is drawn fully strong.
inline constexpr double headroomDb = 20.0;

// The colour of the strongest of `bands` the level meets, more opaque the
// stronger the level: weakestOpacity at the weakest band's minimum, rising
// linearly in dB to strongestOpacity at headroomDb above the strongest band's
// minimum. Nothing (all zero) for NaN, no signal or a level below every band.
HeatMapRgba color(double levelDbm, std::span<const CoverageBand> bands);

// The colour a network's map gives station `number` (1, 2, ...): hues a golden
// angle apart, so that neighbours in the file differ; opaque.
HeatMapRgba stationColor(int number);

}  // namespace HeatMapColors
}  // namespace kestrova
