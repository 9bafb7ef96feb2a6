#pragma once

#include "engine/CoverageBand.h"

#include <string>
#include <vector>

namespace kestrova {

// One row of the coverage legend: a swatch colour (opacity already raised) and a label.
// Plain value: safe to copy between threads.
struct LegendRow {
    ColorRGBA swatch;
    std::string label;

    friend bool operator==(const LegendRow&, const LegendRow&) = default;
};

// The legend's rows. Pure functions: thread-safe.
namespace LegendRows {

// A swatch is drawn more opaque than the band's wedges: min(1, a + 0.4).
double swatchOpacity(double bandOpacity);

// One row per band, strongest first; bands of equal strength keep their order.
std::vector<LegendRow> rows(const std::vector<CoverageBand>& bands);

}  // namespace LegendRows
}  // namespace kestrova
