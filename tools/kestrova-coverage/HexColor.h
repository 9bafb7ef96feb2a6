#pragma once

#include "engine/CoverageBand.h"

#include <string>

// Colour texts for map files. Pure functions: thread-safe.
namespace kestrova::HexColor {

// One 0...1 component as 0...255, rounded; out-of-range values are clamped and NaN is 0.
int byteOf(double component);

// "#rrggbb" in lower case; the opacity is left out.
std::string rgb(const ColorRGBA& color);

// KML's "aabbggrr" in lower case, opacity first.
std::string kmlABGR(const ColorRGBA& color);

}  // namespace kestrova::HexColor
